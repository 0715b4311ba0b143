#include "support/TempDir.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using testing_support::TempDir;

struct AppRun {
    int exitCode;
    std::string output; // standard output and error together
};

// Runs the game's binary with `arguments` (already quoted for the shell).
AppRun runApp(const std::string& arguments) {
    std::string command = std::string("'") + KNOCKABOUT_APP_PATH + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 4096> buffer{};
    while (size_t read = fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), read);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// The calls of one service's records, as JSON objects in file order.
std::vector<nlohmann::json> records(const TempDir& data, const std::string& service) {
    std::vector<nlohmann::json> calls;
    std::ifstream file(data / "records" / (service + ".jsonl"));
    for (std::string line; std::getline(file, line);)
        calls.push_back(nlohmann::json::parse(line));
    return calls;
}

std::vector<std::string> namesOf(const std::vector<nlohmann::json>& calls, const std::string& call) {
    std::vector<std::string> names;
    for (const auto& record : calls)
        if (record["call"] == call)
            names.push_back(record.value("name", ""));
    return names;
}

TEST(KnockaboutAppTest, AHeadlessRunGoesFromTheLoadingSceneIntoTheFirstLevel) {
    TempDir data;
    // Headless, the physics debug view has nothing to draw in and is ignored.
    AppRun run = runApp("--headless --physics-debug --frames 600 --data-dir " + quoted(data.path()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(namesOf(records(data, "product_analytics"), "designEvent"),
              (std::vector<std::string>{"game_start", "GD_LVL_Start_1", "level1_start"}));
}

TEST(KnockaboutAppTest, PrintStoreListsEveryKeySorted) {
    TempDir data;
    std::ofstream(data / "store.json") << R"({"LevelIndex_toshow": 4, "LevelIndex": 3, "Vibration": 1})";
    AppRun run = runApp("--data-dir " + quoted(data.path()) + " --print-store");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "LevelIndex=3\nLevelIndex_toshow=4\nVibration=1\n");
}

TEST(KnockaboutAppTest, ValidateAcceptsTheShippedDataAndNamesEveryProblemElsewhere) {
    AppRun good = runApp("--validate");
    EXPECT_EQ(good.exitCode, 0) << good.output;

    TempDir content;
    std::filesystem::create_directories(content / "levels");
    std::ofstream(content / "levels" / "broken.json") << R"({"kind": "template", "objects": [{"name": "Level",
        "children": [{"name": "Crate", "components": [{"type": "LevelData", "fields": {"isHaveCam": 3}}]}]}]})";
    AppRun bad = runApp("--validate " + quoted(content.path()));
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.output.find("levels/broken.json: Level/Crate: LevelData: isHaveCam:"), std::string::npos) << bad.output;
}

class KnockaboutRemoteValuesTest : public ::testing::Test {
protected:
    void SetUp() override { std::ofstream(data / "remote_config.json") << R"({"int_first_ad": 7})"; }

    // Deployment settings as shipped, but for the dependency check's answer.
    std::string configWithDependencies(const std::string& status) {
        std::ifstream shipped(KNOCKABOUT_CONFIG_FILE);
        nlohmann::json settings = nlohmann::json::parse(shipped);
        settings["remote_config"]["dependency_status"] = status;
        std::ofstream(data / "deployment.json") << settings.dump();
        return quoted(data / "deployment.json");
    }

    TempDir data;
};

TEST_F(KnockaboutRemoteValuesTest, TheFetchChainRunsThroughTheCopyBeforeTheFirstLevel) {
    AppRun run = runApp("--headless --frames 900 --data-dir " + quoted(data.path()));
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::vector<std::string> chain;
    for (const auto& record : records(data, "remote_config"))
        if (record["call"] != "getValue" || chain.empty() || chain.back() != "getValue")
            chain.push_back(record["call"]);
    EXPECT_EQ(chain, (std::vector<std::string>{"checkDependencies", "dependencyResult", "setDefaults", "setDefaultsResult",
                                               "fetch", "fetchResult", "info", "activate", "activateResult", "getValue"}));
    auto calls = records(data, "remote_config");
    auto firstRead = std::find_if(calls.begin(), calls.end(), [](const auto& r) { return r["call"] == "getValue"; });
    ASSERT_NE(firstRead, calls.end());
    EXPECT_EQ((*firstRead)["key"], "int_first_ad");
    EXPECT_EQ((*firstRead)["value"], 7.0);

    EXPECT_EQ(namesOf(records(data, "event_analytics"), "logEvent"),
              (std::vector<std::string>{"GD_LVL_Start_1", "level1_start"}))
        << "game_start comes before the service is ready";
}

TEST_F(KnockaboutRemoteValuesTest, AFailedDependencyCheckKeepsEveryEventAnalyticsCallOut) {
    AppRun run = runApp("--headless --frames 900 --data-dir " + quoted(data.path()) + " --config " +
                     configWithDependencies("UnavailableOther"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(records(data, "event_analytics").empty());
    EXPECT_FALSE(namesOf(records(data, "product_analytics"), "designEvent").empty());
}

TEST(KnockaboutAppTest, ABrokenDeploymentFileIsAClearError) {
    TempDir data;
    std::ofstream(data / "deployment.json") << R"({"remote_config": {"latency_ms": {"fetch": "slow"}}})";
    AppRun run = runApp("--headless --frames 10 --data-dir " + quoted(data.path()) + " --config " +
                     quoted(data / "deployment.json"));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("remote_config.latency_ms.fetch"), std::string::npos) << run.output;
}

} // namespace
