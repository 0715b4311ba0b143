/*
 * Checks how DeploymentSettings::load turns a JSON file into settings, or into a result that tests
 * false with the reason in its error argument. The shipped file must load with its identifiers
 * filled in, while small files written by the fixture show which fields fall back to defaults and
 * which values are refused. A table of bad files drives one parameterized test that expects the
 * error to start with the file's path and then name the problem. The longest test damages the
 * shipped file in many ways and searches each error for pieces of the keys.
 */
#include "engine/services/DeploymentSettings.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <regex>

namespace engine::services {
namespace {

class DeploymentSettingsTest : public testing::Test {
protected:
    // Each call overwrites the same file. The stream is a temporary that closes at the end of its
    // statement, so the text is on disk before the path is returned.
    std::filesystem::path write(const std::string& text) {
        const auto file = dir_ / "deployment.json";
        std::ofstream(file) << text;
        return file;
    }

    testing_support::TempDir dir_;
};

TEST_F(DeploymentSettingsTest, TheShippedFileParsesWithEveryIdentifierSet) {
    std::string error;
    const auto settings = DeploymentSettings::load(DeploymentSettings::shippedFile(), error);
    ASSERT_TRUE(settings) << error;

    // regex_match needs the whole text to fit, so an ad unit with 15 or 17 digits, or with capital
    // letters, fails.
    const std::regex mediationUnit("[0-9a-f]{16}");
    for (const auto* unit : {&settings->mediation.interstitialAdUnit, &settings->mediation.rewardedAdUnit,
                             &settings->mediation.bannerAdUnit, &settings->mediation.appOpenAdUnit})
        EXPECT_TRUE(std::regex_match(*unit, mediationUnit)) << *unit;
    // These are only required to be present; their form is not checked.
    for (const auto* text :
         {&settings->mediation.sdkKey, &settings->secondNetwork.appId,
          &settings->secondNetwork.rewardedInterstitialAdUnit, &settings->secondNetwork.appOpenAdUnit,
          &settings->secondNetwork.mediumRectangleAdUnit, &settings->productAnalytics.gameKey,
          &settings->productAnalytics.secretKey, &settings->eventAnalytics.appId,
          &settings->appMetrics.apiKey, &settings->attribution.appToken, &settings->privacyPolicyUrl})
        EXPECT_FALSE(text->empty());
    // A simulated fetch failure or dependency problem left in the shipped file fails here.
    EXPECT_EQ(settings->remoteConfig.fetchOutcome, RemoteConfigBehaviour::FetchOutcome::Success);
    EXPECT_EQ(settings->remoteConfig.dependencyStatus, DependencyStatus::Available);
    // The ads section is handed on as JSON text, so it is parsed again to look inside.
    EXPECT_TRUE(nlohmann::json::parse(settings->ads).is_object());
}

TEST_F(DeploymentSettingsTest, MissingFieldsKeepTheirDefaults) {
    std::string error;
    // Each section is given only in part. Setting latency_ms.fetch alone must not reset the other
    // latencies, so defaults have to apply field by field and not section by section.
    const auto settings =
        DeploymentSettings::load(write(R"({"mediation": {"rewarded_ad_unit": "0123456789abcdef"},
                                           "remote_config": {"latency_ms": {"fetch": 7}},
                                           "ads": {"interstitial": {"fill": false}}})"),
                                 error);
    ASSERT_TRUE(settings) << error;

    // Comparing with a default-constructed value lets these checks follow a change of the
    // defaults.
    const RemoteConfigBehaviour defaults;
    EXPECT_EQ(settings->mediation.rewardedAdUnit, "0123456789abcdef");
    EXPECT_EQ(settings->mediation.interstitialAdUnit, "");
    EXPECT_EQ(settings->attribution.environment, "sandbox");
    EXPECT_EQ(settings->remoteConfig.latencyMs.fetch, 7);
    EXPECT_EQ(settings->remoteConfig.latencyMs.dependencies, defaults.latencyMs.dependencies);
    EXPECT_EQ(settings->remoteConfig.file, defaults.file);
    EXPECT_EQ(settings->remoteConfig.throttleSeconds, defaults.throttleSeconds);
    EXPECT_EQ(nlohmann::json::parse(settings->ads)["interstitial"]["fill"], false);
}

TEST_F(DeploymentSettingsTest, TheRemoteFileIsTakenFromTheDataDirectoryUnlessAbsolute) {
    RemoteConfigBehaviour behaviour;
    behaviour.file = "remote/values.json";
    EXPECT_EQ(behaviour.resolvedFile("/data"), std::filesystem::path("/data/remote/values.json"));
    behaviour.file = "/etc/values.json";
    EXPECT_EQ(behaviour.resolvedFile("/data"), std::filesystem::path("/etc/values.json"));
}

TEST_F(DeploymentSettingsTest, AMissingFileIsAnErrorNamingIt) {
    std::string error;
    EXPECT_FALSE(DeploymentSettings::load(dir_ / "absent.json", error));
    EXPECT_NE(error.find((dir_ / "absent.json").string()), std::string::npos) << error;
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// hold only letters and digits; expected is a piece of the error, not the whole of it.
struct BadFile {
    const char* name;
    // A std::string, since some rows build their text at run time.
    std::string text;
    const char* expected;
};

class BadDeploymentFileTest : public DeploymentSettingsTest, public testing::WithParamInterface<BadFile> {};

TEST_P(BadDeploymentFileTest, IsReportedWithTheFileAndTheField) {
    const auto file = write(GetParam().text);
    std::string error;
    EXPECT_FALSE(DeploymentSettings::load(file, error));
    // Position 0 means that the error starts with the path, followed by a colon and a space.
    EXPECT_EQ(error.find(file.string() + ": "), 0u) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// Several rows sit just past a limit. 1e400 is above the largest double, about 1.8e308, so the
// parser refuses it before a field check can. The padded object is valid JSON but holds 2 << 20 =
// 2097152 spaces, so only a size check can stop it. 99999999999 exceeds the 32-bit maximum of
// 2147483647, and 18446744073709551615 would turn into -1 if it were made signed before its range
// is checked.
INSTANTIATE_TEST_SUITE_P(
    Files, BadDeploymentFileTest,
    testing::Values(
        BadFile{"Truncated", R"({"mediation": {)", "not valid JSON"},
        BadFile{"NotAnObject", R"(["mediation"])", "must be a JSON object, found array"},
        BadFile{"NumberBeyondADouble", R"({"remote_config": {"throttle_seconds": 1e400}})",
                "not valid JSON: number overflow"},
        BadFile{"DeepNesting", R"({"ads": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
                "nested deeper than"},
        BadFile{"HundredsOfMegabytesWorth", "{" + std::string(2 << 20, ' ') + "}", "too large"},
        BadFile{"ZeroRecordFileSize", R"({"records": {"max_file_bytes": 0}})",
                R"(field "records.max_file_bytes" must be above 0, found 0)"},
        BadFile{"NumberForAdUnit", R"({"mediation": {"interstitial_ad_unit": 5}})",
                R"(field "mediation.interstitial_ad_unit" must be text, found number)"},
        BadFile{"ListForSection", R"({"second_network": []})", R"(field "second_network" must be an object)"},
        BadFile{"NullForTopLevelText", R"({"privacy_policy_url": null})",
                R"(field "privacy_policy_url" must be text)"},
        BadFile{"FlagForEnvironment", R"({"attribution": {"environment": true}})",
                R"("attribution.environment")"},
        BadFile{"FractionalLatency", R"({"remote_config": {"latency_ms": {"fetch": 1.5}}})",
                R"(field "remote_config.latency_ms.fetch" must be a 32-bit integer)"},
        BadFile{"HugeThrottle", R"({"remote_config": {"throttle_seconds": 99999999999}})",
                R"("remote_config.throttle_seconds" must be a 32-bit integer)"},
        BadFile{"HugeUnsignedLatency",
                R"({"remote_config": {"latency_ms": {"fetch": 18446744073709551615}}})",
                R"("remote_config.latency_ms.fetch" must be a 32-bit integer)"},
        BadFile{"UnknownOutcome", R"({"remote_config": {"fetch_outcome": "sometimes"}})",
                R"(field "remote_config.fetch_outcome" must be one of success, fail)"},
        BadFile{"StatusCodeInsteadOfName", R"({"remote_config": {"dependency_status": 7}})",
                R"(field "remote_config.dependency_status" must be text)"},
        BadFile{"UnknownStatusName", R"({"remote_config": {"dependency_status": "Broken"}})",
                R"(must name a dependency status)"},
        BadFile{"NumberForAds", R"({"ads": 3})", R"(field "ads" must be an object, found number)"}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// The shipped file cut short at every byte, and with a stray byte inside each key: whatever the
// damage, the error names the place but quotes no part of a key.
TEST_F(DeploymentSettingsTest, AnErrorInADamagedFileNeverQuotesAKey) {
    std::string error;
    const auto shipped = DeploymentSettings::load(DeploymentSettings::shippedFile(), error);
    ASSERT_TRUE(shipped) << error;
    std::ifstream in(DeploymentSettings::shippedFile());
    const std::string text(std::istreambuf_iterator<char>(in), {});
    std::vector<std::string> damaged;
    // Starts at 1 and stops one short of the full text, so neither an empty file nor the undamaged
    // one is in the list.
    for (size_t length = 1; length < text.size(); ++length)
        damaged.push_back(text.substr(0, length));
    for (const std::string& secret : shipped->secrets()) {
        // The search below uses pieces of 6 characters; a key shorter than that would pass without
        // being searched at all.
        ASSERT_GE(secret.size(), 8u);
        // Each stray breaks a string differently: a raw control character, a quote that ends it
        // early, a backslash that starts an escape, and a byte that is not UTF-8.
        for (const char* stray : {"\x01", "\"", "\\", "\xff"}) {
            std::string variant = text;
            // Relies on the key standing in the file without escapes, so that find succeeds. In a
            // key of 8 characters the stray goes in after the fourth.
            variant.insert(text.find(secret) + secret.size() / 2, stray);
            damaged.push_back(variant);
        }
    }
    int refused = 0;
    for (const std::string& variant : damaged) {
        // Some variants may still be valid, for example a file that lost only a final newline, and
        // these have no error to search.
        if (DeploymentSettings::load(write(variant), error))
            continue;
        ++refused;
        // Every run of 6 characters is looked for, so a partial quote is found too. A key of 8
        // characters gives the runs starting at 0, 1 and 2.
        for (const std::string& secret : shipped->secrets())
            for (size_t start = 0; start + 6 <= secret.size(); ++start)
                ASSERT_EQ(error.find(secret.substr(start, 6)), std::string::npos) << error;
    }
    // Cutting gives size - 1 files and the strays add four for each key. The bound leaves room for
    // a few that still load, but fails if the loop above had hardly any errors to look at.
    EXPECT_GT(refused, static_cast<int>(text.size()) - 5);
    EXPECT_NE(error.find("line"), std::string::npos) << "the error still says where: " << error;
}

TEST_F(DeploymentSettingsTest, AFifoInPlaceOfTheFileIsRefusedWithoutWaiting) {
    const auto file = dir_ / "fifo.json";
    // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would hang the
    // test.
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    std::string error;
    EXPECT_FALSE(DeploymentSettings::load(file, error));
    EXPECT_NE(error.find("not a regular file (a FIFO)"), std::string::npos) << error;
}

TEST_F(DeploymentSettingsTest, RecordLimitsAreRead) {
    std::string error;
    const auto settings = DeploymentSettings::load(
        write(R"({"records": {"max_file_bytes": 4096, "kept_in_memory": 7}})"), error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->records.maxFileBytes, 4096);
    EXPECT_EQ(settings->records.keptInMemory, 7);
}

} // namespace
} // namespace engine::services
