/*
 * Checks how the settings for simulated ads are read from JSON text and how a local ads.json is
 * laid over the deployed ones. fromText() parses one text and reports a failure through its error
 * string; resolve() takes the deployed text and a data directory, and falls back on the deployed
 * values when the file there can't be used. Tests write the file into a temporary directory first,
 * then call resolve() and look at the result. The last suite feeds resolve() malformed, oversized
 * and non-regular files.
 */
#include "engine/services/AdBehaviour.h"
#include "engine/Log.h"
#include "engine/services/DeploymentSettings.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace {

using engine::services::AdBehaviour;
using engine::services::DeploymentSettings;
using nlohmann::json;

TEST(AdBehaviourTest, TheShippedSettingsDescribeEveryFormat) {
    std::string error;
    const auto settings = DeploymentSettings::load(DeploymentSettings::shippedFile(), error);
    // Stops the test here, since the lines below dereference the result.
    ASSERT_TRUE(settings) << error;
    const auto behaviour = AdBehaviour::fromText(settings->ads, error);
    ASSERT_TRUE(behaviour) << error;
    EXPECT_EQ(behaviour->mediation.interstitial.format, "INTER");
    EXPECT_GT(behaviour->mediation.interstitial.revenue, 0.0);
    EXPECT_TRUE(behaviour->secondNetwork.rewardedInterstitial.fill);
}

TEST(AdBehaviourTest, AFileInTheDataDirectoryOverridesPartsOfTheDeployment) {
    testing_support::TempDir data;
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before resolve() reads it.
    std::ofstream(data / "ads.json")
        << R"({"draw": false, "mediation": {"interstitial": {"fill": false, "load_failures": [2, 3]}}})";
    // The file also has an "interstitial" object but no revenue, so the two must be merged key by
    // key; replacing the whole object would lose the 0.5.
    const json deployment = {{"mediation", {{"interstitial", {{"revenue", 0.5}, {"fill", true}}}}}};
    const AdBehaviour behaviour = AdBehaviour::resolve(deployment.dump(), data.path());
    EXPECT_FALSE(behaviour.draw);
    EXPECT_FALSE(behaviour.mediation.interstitial.fill);
    EXPECT_EQ(behaviour.mediation.interstitial.loadFailures, (std::vector<int>{2, 3}));
    EXPECT_EQ(behaviour.mediation.interstitial.revenue, 0.5) << "what the file leaves out stays as deployed";
}

TEST(AdBehaviourTest, AWronglyTypedOverrideIsIgnoredAsAWhole) {
    testing_support::TempDir data;
    std::ofstream(data / "ads.json") << R"({"draw": false, "review": {"latency_ms": "soon"}})";
    const AdBehaviour behaviour = AdBehaviour::resolve("{}", data.path());
    // The file's draw value is valid by itself, yet it is dropped together with the bad field, and
    // the default of true stays.
    EXPECT_TRUE(behaviour.draw);
    std::string error;
    EXPECT_FALSE(AdBehaviour::fromText(R"({"review": {"latency_ms": "soon"}})", error));
    // The path starts with "ads." although the text has no such outer key, so the message names
    // the field as seen from the whole settings.
    EXPECT_EQ(error, "field \"ads.review.latency_ms\" must be a 32-bit integer, found string");
}

// A hostile override file: what it holds (nothing: `make` puts something else in its place) and a
// part of the logged error. Each leaves the deployment's behaviour as it was.
struct HostileOverride {
    const char* name;
    // A std::string rather than a literal, because some rows build very long texts.
    std::string text;
    const char* loggedError;
    // When set, it creates the entry at the given path and text is not used.
    void (*make)(const std::filesystem::path&) = nullptr;
};

class HostileOverrideTest : public testing::TestWithParam<HostileOverride> {};

// Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
// reader that opened it like a plain file would hang this test.
TEST_P(HostileOverrideTest, IsReportedAndIgnoredWithoutWaiting) {
    const HostileOverride& row = GetParam();
    testing_support::TempDir data;
    const auto file = data / "ads.json";
    if (row.make)
        row.make(file);
    else
        std::ofstream(file) << row.text;
    // Both values are set here, so finding 7 and 0.5 afterwards shows that the deployed settings
    // survived.
    const json deployment = {{"mediation", {{"interstitial", {{"load_failures", {7}}, {"revenue", 0.5}}}}}};
    // Must exist before resolve() runs, or the error would be logged before anything captures it.
    engine::LogCapture log;
    const AdBehaviour behaviour = AdBehaviour::resolve(deployment.dump(), data.path());
    EXPECT_EQ(behaviour.mediation.interstitial.loadFailures, (std::vector<int>{7}));
    EXPECT_EQ(behaviour.mediation.interstitial.revenue, 0.5);
    EXPECT_TRUE(log.contains(row.loggedError)) << "expected a line containing: " << row.loggedError;
}

// Several rows sit just past a limit. 1e400 exceeds the largest double, about 1.8e308. 4294967298
// is 2^32 + 2 and would pass as 2 if cut to 32 bits; 18446744073709551615 is 2^64 - 1 and would
// become -1 as a signed number. The padded object is valid JSON with 2 MiB of spaces, so only its
// size can rule it out. The 100000 brackets are balanced, so only their depth can.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileOverrideTest,
    testing::Values(
        HostileOverride{"Truncated", R"({"mediation": {)", "not valid JSON"},
        HostileOverride{"NotAnObject", "[1, 2]", "must be a JSON object, found array"},
        HostileOverride{"NumberBeyondADouble", R"({"review": {"display_seconds": 1e400}})",
                        "number overflow"},
        HostileOverride{"DeepNesting", std::string(100000, '[') + std::string(100000, ']'),
                        "nested deeper than"},
        HostileOverride{"HundredsOfMegabytesWorth", "{" + std::string(2 << 20, ' ') + "}", "too large"},
        HostileOverride{"FailureCodeBeyond32Bits",
                        R"({"mediation": {"interstitial": {"load_failures": [4294967298]}}})",
                        R"("ads.mediation.interstitial.load_failures" must be a list of 32-bit integers)"},
        HostileOverride{"FailureCodeBeyondSigned64Bits",
                        R"({"mediation": {"interstitial": {"load_failures": [18446744073709551615]}}})",
                        R"("ads.mediation.interstitial.load_failures" must be a list of 32-bit integers)"},
        HostileOverride{
            "Fifo", "", "not a regular file (a FIFO)",
            [](const std::filesystem::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }},
        HostileOverride{"Directory", "", "not a regular file (a directory)",
                        [](const std::filesystem::path& file) { std::filesystem::create_directory(file); }}),
    [](const testing::TestParamInfo<HostileOverride>& info) { return std::string(info.param.name); });

} // namespace
