#include "support/LoadBackOff.h"
#include "support/Picture.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using testing_support::TempDir;

struct AppRun {
    int exitCode;
    std::string output; // standard output and error together
};

// Runs the game's binary with `arguments` (already quoted for the shell), `prefix` before it.
AppRun runApp(const std::string& arguments, const std::string& prefix = "",
              const std::string& binary = KNOCKABOUT_APP_PATH) {
    std::string command = prefix + " '" + binary + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 4096> buffer{};
    while (size_t read = fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), read);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// The calls of one service's records, as JSON objects in file order.
std::vector<nlohmann::json> records(const std::filesystem::path& data, const std::string& service) {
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
    EXPECT_EQ(namesOf(records(data.path(), "product_analytics"), "designEvent"),
              (std::vector<std::string>{"game_exit", "game_start", "GD_LVL_Start_1", "level1_start"}))
        << "the second network hears the resume every component hears when created";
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
    EXPECT_NE(bad.output.find("levels/broken.json: Level/Crate: LevelData: isHaveCam:"), std::string::npos)
        << bad.output;

    std::ofstream(content / "levels" / "long.json")
        << R"({"kind": "template", "objects": [{"template": ")" << std::string(10 << 20, 'x') << "\"}]}";
    AppRun cut = runApp("--validate " + quoted(content.path()));
    EXPECT_NE(cut.exitCode, 0);
    EXPECT_NE(cut.output.find("more bytes)"), std::string::npos) << "a 10 MB name is cut";
    EXPECT_LT(cut.output.size(), 10000u);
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
    for (const auto& record : records(data.path(), "remote_config"))
        if (record["call"] != "getValue" || chain.empty() || chain.back() != "getValue")
            chain.push_back(record["call"]);
    EXPECT_EQ(chain, (std::vector<std::string>{"checkDependencies", "dependencyResult", "setDefaults",
                                               "setDefaultsResult", "fetch", "fetchResult", "info",
                                               "activate", "activateResult", "getValue"}));
    auto calls = records(data.path(), "remote_config");
    auto firstRead =
        std::find_if(calls.begin(), calls.end(), [](const auto& r) { return r["call"] == "getValue"; });
    ASSERT_NE(firstRead, calls.end());
    EXPECT_EQ((*firstRead)["key"], "int_first_ad");
    EXPECT_EQ((*firstRead)["value"], 7.0);

    std::vector<std::string> levelEvents = namesOf(records(data.path(), "event_analytics"), "logEvent");
    std::erase(levelEvents, "ad_impression"); // the banner's, whenever it loads
    EXPECT_EQ(levelEvents, (std::vector<std::string>{"GD_LVL_Start_1", "level1_start"}))
        << "game_start comes before the service is ready";
}

TEST_F(KnockaboutRemoteValuesTest, AFailedDependencyCheckKeepsEveryEventAnalyticsCallOut) {
    AppRun run = runApp("--headless --frames 900 --data-dir " + quoted(data.path()) + " --config " +
                        configWithDependencies("UnavailableOther"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(records(data.path(), "event_analytics").empty());
    EXPECT_FALSE(namesOf(records(data.path(), "product_analytics"), "designEvent").empty());
}

// Every record of every service, with the wall-clock fetch times left out: they are the only
// values that differ between two runs of the same touches.
std::map<std::string, std::vector<nlohmann::json>> gameTimeRecords(const std::filesystem::path& data) {
    std::map<std::string, std::vector<nlohmann::json>> all;
    for (const auto& entry : std::filesystem::directory_iterator(data / "records")) {
        std::string service = entry.path().stem().string();
        for (nlohmann::json record : records(data, service)) {
            record.erase("lastFetchTime");
            all[service].push_back(record);
        }
    }
    return all;
}

std::string stateHashOf(const AppRun& run) {
    size_t at = run.output.rfind("state hash ");
    return at == std::string::npos ? "" : run.output.substr(at, 27);
}

// A headless run that prints its state hash, keeping its data under `data`.
AppRun runHeadless(const std::filesystem::path& data, const std::string& options,
                   const std::string& prefix = "") {
    return runApp("--headless --print-state-hash --data-dir " + quoted(data) + " " + options, prefix);
}

std::string storeOf(const std::filesystem::path& data) {
    return runApp("--print-store --data-dir " + quoted(data)).output;
}

TEST(KnockaboutAppTest, ARecordedRunReplaysToTheSameHashStoreAndRecords) {
    TempDir work;
    std::ofstream(work / "taps.jsonl") << R"({"screen": [540, 960]}
{"frame": 90, "finger": 0, "phase": "Began", "x": 270, "y": 600}
{"frame": 91, "finger": 0, "phase": "Moved", "x": 280, "y": 620}
{"frame": 95, "finger": 0, "phase": "Ended", "x": 280, "y": 620}
{"frame": 200, "finger": 0, "phase": "Began", "x": 100, "y": 100}
{"frame": 200, "finger": 1, "phase": "Began", "x": 400, "y": 800}
{"frame": 201, "finger": 0, "phase": "Ended", "x": 100, "y": 100}
{"frame": 201, "finger": 1, "phase": "Ended", "x": 400, "y": 800}
)";
    AppRun recorded = runHeadless(work / "first", "--frames 240 --replay " + quoted(work / "taps.jsonl") +
                                                      " --record " + quoted(work / "recorded.jsonl"));
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    ASSERT_FALSE(stateHashOf(recorded).empty()) << recorded.output;
    std::ifstream tape(work / "recorded.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(tape, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 9u) << "the screen line, seven touches and the end";
    EXPECT_EQ(lines[0]["screen"], nlohmann::json::array({1080.0, 1920.0}));
    EXPECT_EQ(lines[8], (nlohmann::json{{"end", 240}}));
    EXPECT_EQ(lines[1]["x"], 540.0) << "kept on the headless game area";

    AppRun replayed =
        runHeadless(work / "second", "--frames 240 --replay " + quoted(work / "recorded.jsonl"));
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(stateHashOf(replayed), stateHashOf(recorded));
    EXPECT_EQ(storeOf(work / "second"), storeOf(work / "first"));
    EXPECT_EQ(gameTimeRecords(work / "second"), gameTimeRecords(work / "first"));
}

TEST(KnockaboutAppTest, AutoplayWinsTheLevelsAskedForFromAFreshStore) {
    TempDir work;
    AppRun played = runApp("--headless --autoplay --levels 3 --data-dir " + quoted(work / "data"));
    ASSERT_EQ(played.exitCode, 0) << played.output;
    std::string store = storeOf(work / "data");
    EXPECT_NE(store.find("LevelIndex_toshow=4\n"), std::string::npos) << store;
    EXPECT_NE(store.find("KilledRagdolls=6\n"), std::string::npos) << "one, two and three characters\n"
                                                                   << store;
}

TEST(KnockaboutAppTest, AutoplayAskedForALockedModeSaysSoAndFails) {
    TempDir work;
    AppRun played = runApp("--headless --autoplay --mode 4 --levels 1 --data-dir " + quoted(work / "data"));
    EXPECT_NE(played.exitCode, 0);
    EXPECT_NE(played.output.find("autoplay: mode 4 is locked"), std::string::npos) << played.output;
    std::string store = storeOf(work / "data");
    EXPECT_NE(store.find("modeselectionno=0\n"), std::string::npos) << store;
}

// Twelve levels of autoplay: after win k the stored index is k, and each win's end runs the
// interstitial pacing with it before the next level loads.
class KnockaboutAdRecordsTest : public ::testing::Test {
protected:
    AppRun playTwelveLevels() {
        AppRun run = runApp("--headless --autoplay --levels 12 --data-dir " + quoted(data.path()));
        mediation = records(data.path(), "mediation");
        return run;
    }
    void allowTheFirstAdAtIndexTwo() {
        std::ofstream(data / "remote_config.json") << R"({"int_first_ad": 2})";
    }

    std::vector<std::string> setUpFormats() const {
        std::vector<std::string> formats;
        for (const auto& record : mediation)
            if (record["call"] == "setCallbacks")
                formats.push_back(record["format"]);
        return formats;
    }
    // The outcome and placement of every interstitial request, from the design events.
    std::vector<std::string> interstitialRequests() const {
        std::vector<std::string> requests;
        for (const std::string& name : namesOf(records(data.path(), "product_analytics"), "designEvent"))
            if (name.starts_with("Max_Interstitial_") && !name.starts_with("Max_Interstitial_Closed"))
                requests.push_back(name);
        return requests;
    }
    size_t mediationCalls(const std::string& call, const std::string& format) const {
        return std::count_if(mediation.begin(), mediation.end(), [&](const auto& record) {
            return record["call"] == call && record.value("format", "") == format;
        });
    }
    double runEnd() const {
        double end = 0.0;
        for (const auto& record : mediation)
            end = std::max(end, record["time"].get<double>());
        return end;
    }

    TempDir data;
    std::vector<nlohmann::json> mediation;
};

TEST_F(KnockaboutAdRecordsTest, AFreshRunSetsUpTheFourFormatsAndReportsTheBannersRevenueToTheThreeServices) {
    AppRun run = playTwelveLevels();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(namesOf(mediation, "initialize").size(), 1u);
    EXPECT_EQ(namesOf(mediation, "initialized").size(), 1u);
    EXPECT_EQ(setUpFormats(), (std::vector<std::string>{"Interstitial", "Banner", "AppOpen", "Rewarded"}));
    EXPECT_EQ(mediationCalls("isReady", "Interstitial"), 8u)
        << "from the win that brings the stored index to the first-ad level 5 of the shipped defaults";

    const auto attribution = records(data.path(), "attribution");
    ASSERT_FALSE(attribution.empty());
    EXPECT_EQ(attribution[0]["source"], "applovin_max_sdk");
    EXPECT_EQ(attribution[0]["adUnit"], "BANNER_26fab9817e669e23");
    const auto appMetrics = records(data.path(), "app_metrics");
    EXPECT_TRUE(std::any_of(appMetrics.begin(), appMetrics.end(), [](const auto& record) {
        return record["call"] == "reportAdRevenue" && record["adType"] == "banner";
    }));
    const auto events = namesOf(records(data.path(), "event_analytics"), "logEvent");
    EXPECT_NE(std::find(events.begin(), events.end(), "ad_impression"), events.end());
}

TEST_F(KnockaboutAdRecordsTest, InterstitialsShowAtTheLevelEndsThePacingAllowsAndTheirRevenueIsReported) {
    allowTheFirstAdAtIndexTwo();
    AppRun run = playTwelveLevels();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // An ad shown at one level end is still loading again at the next, which finds none ready.
    std::vector<std::string> expected;
    for (int level = 2; level <= 12; ++level)
        expected.push_back(std::string(level % 2 ? "Max_Interstitial_Fail_" : "Max_Interstitial_Show_") +
                           "LevelComplete" + std::to_string(level));
    EXPECT_EQ(interstitialRequests(), expected);
    EXPECT_EQ(mediationCalls("isReady", "Interstitial"), 11u);
    EXPECT_EQ(mediationCalls("revenuePaid", "Interstitial"), 5u) << "the run exits before the last one pays";

    const auto attribution = records(data.path(), "attribution");
    EXPECT_EQ(std::count_if(attribution.begin(), attribution.end(),
                            [](const auto& record) { return record["adUnit"] == "INTER_6d2550dd5259215e"; }),
              5);
    const auto appMetrics = records(data.path(), "app_metrics");
    EXPECT_EQ(std::count_if(appMetrics.begin(), appMetrics.end(),
                            [](const auto& record) { return record.value("adType", "") == "interstitial"; }),
              5);
    const auto events = namesOf(records(data.path(), "event_analytics"), "logEvent");
    for (const char* paid : {"paid_int_LevelComplete2", "paid_int_LevelComplete10"})
        EXPECT_NE(std::find(events.begin(), events.end(), paid), events.end()) << paid;
}

TEST_F(KnockaboutAdRecordsTest, WithEveryLoadFailingTheLevelsStillCompleteAndLoadsRetryAlongTheBackOff) {
    allowTheFirstAdAtIndexTwo();
    std::ofstream(data / "ads.json") << R"({
        "mediation": {"interstitial": {"fill": false}, "rewarded": {"fill": false}, "banner": {"fill": false},
                      "app_open": {"fill": false}},
        "second_network": {"rewarded_interstitial": {"fill": false}, "app_open": {"fill": false},
                           "medium_rectangle": {"fill": false}}})";
    AppRun run = playTwelveLevels();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> expected;
    for (int level = 2; level <= 12; ++level)
        expected.push_back("Max_Interstitial_Fail_LevelComplete" + std::to_string(level));
    EXPECT_EQ(interstitialRequests(), expected);
    EXPECT_TRUE(namesOf(mediation, "show").empty());
    EXPECT_TRUE(records(data.path(), "attribution").empty());

    // The run lasts long enough for the retries 2, 4, 8 and 16 s after the first four failures at
    // least. The interstitial also loads at the level ends that find none ready, and those
    // failures count towards its back-off as well.
    const double frame = 1.0 / 60.0;
    for (const char* format : {"Rewarded", "Interstitial"}) {
        const auto backOff = testing_support::LoadBackOff::read(mediation, format, runEnd(), 1.5 * frame);
        EXPECT_GE(backOff.delaysDue.size(), 4u) << format;
        EXPECT_TRUE(backOff.missing.empty()) << testing::PrintToString(backOff.missing);
    }
}

TEST(KnockaboutAppTest, AnAutoplayRunRecordsItsTouchesAndTheirReplayEndsTheSame) {
    TempDir work;
    AppRun played = runHeadless(work / "first", "--frames 600 --autoplay --levels 9 --record " +
                                                    quoted(work / "autoplay.jsonl"));
    ASSERT_EQ(played.exitCode, 0) << played.output;
    std::ifstream tape(work / "autoplay.jsonl");
    int touches = -1; // the screen line
    for (std::string line; std::getline(tape, line);)
        ++touches;
    EXPECT_GT(touches, 2) << "the player pressed and released at least once";

    AppRun replayed =
        runHeadless(work / "second", "--frames 600 --replay " + quoted(work / "autoplay.jsonl"));
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(stateHashOf(replayed), stateHashOf(played));
    EXPECT_EQ(storeOf(work / "second"), storeOf(work / "first"));
}

// Unfilled ads answer every load with a failure the game retries at once, so answers come in most
// frames: each one must land in the same frame, and in the same order among the services, as when
// the tape was recorded, whichever thread of the stand-ins was quicker.
TEST(KnockaboutAppTest, ReplaysWithEveryAdUnfilledKeepTheRecordsOfTheRecording) {
    TempDir work;
    const std::string unfilled =
        R"({"mediation": {"interstitial": {"fill": false}, "rewarded": {"fill": false},
        "banner": {"fill": false}, "app_open": {"fill": false}}, "second_network": {
        "rewarded_interstitial": {"fill": false}, "app_open": {"fill": false}, "medium_rectangle": {"fill": false}}})";
    for (const char* run : {"recorded", "replay1", "replay2"}) {
        std::filesystem::create_directories(work / run);
        std::ofstream(work / run / "ads.json") << unfilled;
    }
    const std::string run = "--headless --print-state-hash --data-dir ";
    AppRun played = runApp(run + quoted(work / "recorded") + " --autoplay --levels 10 --record " +
                           quoted(work / "tape.jsonl"));
    ASSERT_EQ(played.exitCode, 0) << played.output;
    for (const char* replay : {"replay1", "replay2"}) {
        AppRun replayed = runApp(run + quoted(work / replay) + " --replay " + quoted(work / "tape.jsonl"));
        ASSERT_EQ(replayed.exitCode, 0) << replay << ": " << replayed.output;
        EXPECT_EQ(stateHashOf(replayed), stateHashOf(played)) << replay;
        EXPECT_EQ(gameTimeRecords(work / replay), gameTimeRecords(work / "recorded")) << replay;
    }
}

// The recorded run stops after its second win, long before its frame limit; the replay stops at
// the same frame, whether it is given that limit or none.
TEST(KnockaboutAppTest, AReplayStopsWhereItsRecordingStopped) {
    TempDir work;
    AppRun played = runHeadless(work / "first", "--frames 100000 --autoplay --levels 2 --record " +
                                                    quoted(work / "autoplay.jsonl"));
    ASSERT_EQ(played.exitCode, 0) << played.output;
    for (const std::string& limit : {std::string(" --frames 100000"), std::string()}) {
        const std::filesystem::path data = work / ("replay" + std::to_string(limit.size()));
        AppRun replayed =
            runHeadless(data, limit + " --replay " + quoted(work / "autoplay.jsonl"), "timeout -s KILL 120");
        ASSERT_EQ(replayed.exitCode, 0) << "limit" << limit << ": " << replayed.output;
        EXPECT_EQ(stateHashOf(replayed), stateHashOf(played)) << "limit" << limit;
        EXPECT_EQ(gameTimeRecords(data), gameTimeRecords(work / "first")) << "limit" << limit;
    }
}

// No file may grow past 0 bytes (and the signal that would say so is ignored), so every save fails:
// the run says so and its exit code tells the caller the progress was lost.
TEST(KnockaboutAppTest, ARunWhoseProgressCannotBeSavedSaysSoAndExitsNonZero) {
    TempDir work;
    AppRun run = runApp("--headless --autoplay --levels 2 --data-dir " + quoted(work / "data"),
                        "trap '' XFSZ; ulimit -f 0;");
    EXPECT_EQ(run.exitCode, 4) << run.output;
    EXPECT_NE(run.output.find("cannot be saved"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("the progress of this run was not saved"), std::string::npos) << run.output;
}

// A closed terminal or a quit key ends the run as a termination does: between frames, with the
// store saved and the tape closed, and exit code 0 rather than death by the signal.
TEST(KnockaboutAppTest, EveryStopSignalEndsTheRunCleanlyAndSaves) {
    for (const char* signal : {"HUP", "QUIT", "TERM", "INT"}) {
        TempDir work;
        AppRun run = runApp("--headless --autoplay --levels 1000 --data-dir " + quoted(work / "data") +
                                " --record " + quoted(work / "tape.jsonl"),
                            std::string("timeout --preserve-status -s ") + signal + " 3");
        EXPECT_EQ(run.exitCode, 0) << signal << ": " << run.output;
        std::ifstream tape(work / "tape.jsonl");
        std::string line, last;
        while (std::getline(tape, line))
            last = line;
        EXPECT_TRUE(nlohmann::json::parse(last).contains("end")) << signal << ": the tape is closed";
        EXPECT_NE(storeOf(work / "data").find("Vibration=1"), std::string::npos) << signal;
    }
}

TEST(KnockaboutAppTest, AnUnreadableTapeStopsTheRunBeforeItStarts) {
    TempDir work;
    std::ofstream(work / "bad.jsonl") << "{\"screen\": [540, 960]}\n{\"frame\": 1}\n";
    AppRun run = runApp("--headless --frames 10 --data-dir " + quoted(work / "data") + " --replay " +
                        quoted(work / "bad.jsonl"));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("bad.jsonl:2: expected"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(work / "data" / "store.json"));
}

TEST(KnockaboutAppTest, ABrokenDeploymentFileIsAClearError) {
    TempDir data;
    std::ofstream(data / "deployment.json") << R"({"remote_config": {"latency_ms": {"fetch": "slow"}}})";
    AppRun run = runApp("--headless --frames 10 --data-dir " + quoted(data.path()) + " --config " +
                        quoted(data / "deployment.json"));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("remote_config.latency_ms.fetch"), std::string::npos) << run.output;
}

// Services that never answer (no remote values, no ad network ready, no review) hold no level: the
// autoplay wins its levels and the run ends at once, with nothing of theirs waited for.
TEST(KnockaboutAppTest, ServicesThatNeverAnswerHoldNoLevelAndNoQuit) {
    TempDir data;
    constexpr int never = std::numeric_limits<int>::max(); // milliseconds, about 25 days
    nlohmann::json settings = nlohmann::json::parse(std::ifstream(KNOCKABOUT_CONFIG_FILE));
    for (auto& [step, latency] : settings["remote_config"]["latency_ms"].items())
        latency = never;
    for (const char* network : {"mediation", "second_network"})
        for (auto& [key, value] : settings["ads"][network].items())
            if (key == "init_latency_ms")
                value = never;
            else if (value.is_object())
                value["load_latency_ms"] = never;
    settings["ads"]["review"]["latency_ms"] = never;
    std::ofstream(data / "deployment.json") << settings.dump();

    AppRun run = runApp("--headless --autoplay --levels 3 --data-dir " + quoted(data.path()) + " --config " +
                            quoted(data / "deployment.json"),
                        "timeout 120");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto store = nlohmann::json::parse(std::ifstream(data / "store.json"));
    EXPECT_EQ(store.value("LevelIndex_toshow", 0), 4);
    const auto remote = records(data.path(), "remote_config");
    EXPECT_FALSE(namesOf(remote, "checkDependencies").empty()) << "the service was asked";
    EXPECT_TRUE(namesOf(remote, "dependencyResult").empty() && namesOf(remote, "getValue").empty())
        << "and never answered, so no value was copied in";
    EXPECT_TRUE(namesOf(records(data.path(), "mediation"), "show").empty());
}

// The window's libraries are opened when a window opens: a run without one starts where they cannot
// be loaded, and a window run there says which one it could not load.
TEST(KnockaboutAppTest, OnlyAWindowRunNeedsTheWindowLibraries) {
    TempDir work;
    std::ofstream(work.path() / "libSDL2-2.0.so.0") << "not a library";
    const std::string unloadable = "env LD_LIBRARY_PATH=" + quoted(work.path());
    AppRun headless =
        runApp("--headless --frames 5 --data-dir " + quoted(work.path() / "headless"), unloadable);
    EXPECT_EQ(headless.exitCode, 0) << headless.output;
    AppRun windowed = runApp("--frames 5 --data-dir " + quoted(work.path() / "window"), unloadable);
    EXPECT_EQ(windowed.exitCode, 1) << windowed.output;
    EXPECT_NE(windowed.output.find("cannot open the game window: cannot load libSDL2-2.0.so.0"),
              std::string::npos)
        << windowed.output;
}

struct BadWindowOptions {
    const char* name;
    const char* arguments;
};

class KnockaboutWindowOptionsTest : public ::testing::TestWithParam<BadWindowOptions> {};

TEST_P(KnockaboutWindowOptionsTest, AreRefusedBeforeAnyWindowOpens) {
    AppRun run = runApp(GetParam().arguments, "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.output.find("cannot open the game window"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Options, KnockaboutWindowOptionsTest,
    ::testing::Values(BadWindowOptions{"SizeWithoutHeight", "--size 540"},
                      BadWindowOptions{"SizeOfZero", "--size 0x960"},
                      BadWindowOptions{"SizeNotANumber", "--size widexhigh"},
                      BadWindowOptions{"AtFrameWithoutAScreenshot", "--at-frame 10"},
                      BadWindowOptions{"AtFrameZero", "--at-frame 0 --screenshot shot.png"},
                      BadWindowOptions{"AtFrameWithFrames", "--frames 5 --at-frame 3 --screenshot shot.png"}),
    [](const ::testing::TestParamInfo<BadWindowOptions>& info) { return std::string(info.param.name); });

class KnockaboutWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (testing_support::virtualDisplayMissing())
            GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    }
    // Runs data/player.sh, which plays the game as a person would, on a virtual display with
    // `environment` before it, within `seconds`.
    AppRun play(const std::string& environment, int seconds) {
        std::string command = environment + " timeout " + std::to_string(seconds) +
                              " xvfb-run -a -s '-screen 0 720x1280x24' sh " + quoted(data / "player.sh") +
                              " > " + quoted(data / "log.txt") + " 2>&1";
        int status = std::system(command.c_str());
        std::ifstream log(data / "log.txt");
        std::stringstream output;
        output << log.rdbuf();
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output.str()};
    }
    TempDir data;
};

// A window wider than 9:16 shows the game in the middle with black bars on either side. Frame N
// is the same moment of game time however fast the machine draws, so two runs picture it alike.
TEST_F(KnockaboutWindowTest, AtFrameWritesThatFramesPictureLetterboxed) {
    auto picture = [&](const std::string& name) {
        AppRun run = runApp("--size 720x960 --at-frame 45 --screenshot " + quoted(data / name) +
                                " --data-dir " + quoted(data / name.substr(0, name.find('.'))),
                            testing_support::virtualDisplay);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return testing_support::Picture::load(data / name);
    };
    auto shot = picture("first.png");
    EXPECT_EQ(picture("second.png").rgb, shot.rgb);
    ASSERT_EQ(shot.width, 720);
    ASSERT_EQ(shot.height, 960);
    for (int y : {10, 480, 950}) {
        EXPECT_TRUE(testing_support::near(shot.at(40, y), glm::ivec3(0))) << "left bar at row " << y;
        EXPECT_TRUE(testing_support::near(shot.at(680, y), glm::ivec3(0))) << "right bar at row " << y;
        EXPECT_FALSE(testing_support::near(shot.at(360, y), glm::ivec3(0), 12))
            << "the loading screen at row " << y;
    }
}

// A game scene that cannot be built leaves no black window: its faults show until the player
// leaves, and the run exits non-zero as a headless one does.
TEST_F(KnockaboutWindowTest, AnUnbuildableSceneShowsWhyAndExitsNonZero) {
    TempDir content;
    std::filesystem::copy(KNOCKABOUT_CONTENT_DIR, content.path(), std::filesystem::copy_options::recursive);
    std::ofstream(content / "scenes" / "game.json", std::ios::trunc) << "{";
    AppRun run = runApp("--at-frame 600 --screenshot " + quoted(data / "shot.png") + " --data-dir " +
                            quoted(data / "data") + " --content " + quoted(content.path()),
                        testing_support::virtualDisplay);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("scenes/game.json: not valid JSON"), std::string::npos) << run.output;
    const auto shot = testing_support::Picture::load(data / "shot.png");
    ASSERT_GT(shot.width, 0) << run.output;
    int backdrop = 0, letters = 0;
    for (int y = 0; y < shot.height; y += 4)
        for (int x = 0; x < shot.width; x += 4) {
            backdrop += testing_support::near(shot.at(x, y), glm::ivec3(31, 5, 5), 8) ? 1 : 0;
            letters += shot.at(x, y).x > 180 ? 1 : 0;
        }
    EXPECT_GT(backdrop, shot.width * shot.height / 16 / 2) << "the failure screen covers the game area";
    EXPECT_GT(letters, 100) << "and says why";
}

// What a picture of the first level shows once the autoplay's shot has knocked the character out,
// told apart by colour: the knocked-out material is the only neutral grey, the floor is warm grey,
// the bullet's hit puffs are pale yellow.
struct KnockOutPicture {
    const testing_support::Picture& shot;
    glm::ivec2 min{0}, max{0}; // the grey figure's box
    int figure = 0;

    static bool grey(glm::ivec3 c) {
        return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) <= 4 && c.r >= 40 && c.r <= 200;
    }
    static bool floorHue(glm::ivec3 c) { return c.g - c.b >= 4 && c.r >= c.g - 2; }
    static bool puff(glm::ivec3 c) {
        return c.r > c.b + 25 && c.r * 20 > c.g * 17 && std::abs(c.r - c.g) < 40;
    }
    static int brightness(glm::ivec3 c) { return (c.r + c.g + c.b) / 3; }

    // The figure is looked for in the middle of the play area, above the hint line and the weapon.
    explicit KnockOutPicture(const testing_support::Picture& picture) : shot(picture) {
        std::vector<int> xs, ys;
        for (int y = shot.height * 45 / 100; y < shot.height * 72 / 100; ++y)
            for (int x = shot.width * 3 / 10; x < shot.width * 7 / 10; ++x)
                if (grey(shot.at(x, y))) {
                    xs.push_back(x);
                    ys.push_back(y);
                }
        figure = static_cast<int>(xs.size());
        if (figure == 0)
            return;
        // Two per cent trimmed at each side, so a stray grey pixel does not stretch the box.
        std::sort(xs.begin(), xs.end());
        std::sort(ys.begin(), ys.end());
        const size_t trim = xs.size() / 50;
        min = {xs[trim], ys[trim]};
        max = {xs[xs.size() - 1 - trim], ys[ys.size() - 1 - trim]};
    }

    // Floor pixels much darker than the floor beside the figure's feet, around and below it.
    int shadowPixels() const {
        const int floor = brightness(shot.at(std::max(0, min.x - 80), max.y));
        int count = 0;
        for (int y = min.y; y < max.y + 40; ++y)
            for (int x = std::max(0, min.x - 100); x < std::min(shot.width, max.x + 60); ++x) {
                const glm::ivec3 c = shot.at(x, y);
                const bool onFigure = x >= min.x && x <= max.x && y <= max.y;
                count += !onFigure && floorHue(c) && brightness(c) * 5 < floor * 4;
            }
        return count;
    }

    // Hit puffs around the figure's head.
    int puffPixels() const {
        int count = 0;
        for (int y = std::max(0, min.y - 50); y < min.y + 60; ++y)
            for (int x = std::max(0, min.x - 50); x < std::min(shot.width, max.x + 50); ++x)
                count += puff(shot.at(x, y));
        return count;
    }
};

// The autoplay on a fresh store at frame 175: the shot has just knocked the character out, and the
// win panel leaves it in view with its shadow and the puffs of the hit.
TEST_F(KnockaboutWindowTest, AnAutoplayPictureShowsTheKnockedOutCharacterItsShadowAndTheHit) {
    AppRun run = runApp("--autoplay --levels 1 --screenshot " + quoted(data / "play.png") +
                            " --at-frame 175 --data-dir " + quoted(data / "fresh"),
                        testing_support::virtualDisplay);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const testing_support::Picture shot = testing_support::Picture::load(data / "play.png");
    ASSERT_EQ(glm::ivec2(shot.width, shot.height), glm::ivec2(540, 960));
    const KnockOutPicture picture(shot);
    ASSERT_GT(picture.figure, 1500) << "the knocked-out character in grey in the middle of the level";
    // Arms out, seen close enough that the top of the head may meet the panel: still much taller than wide.
    EXPECT_GT(2 * (picture.max.y - picture.min.y), 3 * (picture.max.x - picture.min.x))
        << "a standing figure, not a slab";
    EXPECT_GT(picture.shadowPixels(), 300) << "the character's shadow on the floor";
    EXPECT_GT(picture.puffPixels(), 100) << "the hit puffs around the head";
}

// The window closes as an interrupt closes it (SDL turns the signal into a quit); without a sound
// card the game says so once and keeps the sound library's complaints to itself.
TEST_F(KnockaboutWindowTest, ClosingExitsCleanlyAndNoSoundCardTakesOneLine) {
    AppRun run =
        runApp("--data-dir " + quoted(data.path()), "SDL_AUDIODRIVER=alsa AUDIODEV=knockabout-no-such-device "
                                                    "xvfb-run -a timeout --preserve-status -s TERM 2");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("ALSA lib"), std::string::npos) << run.output;
    size_t line = run.output.find("no audio device; the game runs silent");
    EXPECT_NE(line, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("no audio device", line + 1), std::string::npos) << run.output;
}

// Keys sent to the window as a player presses them: Escape pauses, the second Escape quits cleanly.
TEST_F(KnockaboutWindowTest, ASecondEscapeQuits) {
    if (std::system("command -v xdotool > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xdotool is not installed (package xdotool)";
    std::ofstream(data / "player.sh") << "'" << KNOCKABOUT_APP_PATH << "' --data-dir " << quoted(data.path())
                                      << " & game=$!\n"
                                         "window=$(xdotool search --sync --name '^Knockabout$' | head -1)\n"
                                         "sleep 0.5; xdotool key --window $window Escape\n"
                                         "sleep 0.3; xdotool key --window $window Escape\n"
                                         "wait $game\n";
    AppRun run = play("SDL_AUDIODRIVER=dummy", 30);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// A person's click on the first level's head, in the window: the shot is heard (the sound library
// writes what the device would play into a file) and the character is knocked out, which wins the
// level. Where the head shows is the first touch of a headless autoplay of the same level.
TEST_F(KnockaboutWindowTest, AClickOnAHeadFiresWithASoundAndKnocksTheCharacterOut) {
    if (std::system("command -v xdotool > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xdotool is not installed (package xdotool)";
    AppRun aimed = runApp("--headless --autoplay --levels 1 --data-dir " + quoted(data / "aim") +
                          " --record " + quoted(data / "aim.jsonl"));
    ASSERT_EQ(aimed.exitCode, 0) << aimed.output;
    std::ifstream tape(data / "aim.jsonl");
    std::string screenLine, touchLine;
    ASSERT_TRUE(std::getline(tape, screenLine) && std::getline(tape, touchLine));
    nlohmann::json screen = nlohmann::json::parse(screenLine)["screen"],
                   touch = nlohmann::json::parse(touchLine);
    // The window's 540 x 960 is the whole game area; its rows count from the top.
    int x = int(touch["x"].get<double>() * 540.0 / screen[0].get<double>());
    int y = int(960.0 - touch["y"].get<double>() * 960.0 / screen[1].get<double>());

    const std::filesystem::path played = data / "played";
    std::filesystem::create_directories(played);
    // The game scene has started once its vibration gate is stored; its weapon takes input 0.5 s later.
    std::ofstream(data / "player.sh") << "'" << KNOCKABOUT_APP_PATH << "' --data-dir " << quoted(played)
                                      << " & game=$!\n"
                                         "window=$(xdotool search --sync --name '^Knockabout$' | head -1)\n"
                                         "until grep -q Vibration "
                                      << quoted(played / "store.json")
                                      << " 2> /dev/null; do sleep 0.1; done\n"
                                         "sleep 1.5; xdotool mousemove --window $window "
                                      << x << " " << y
                                      << " click 1\n"
                                         "sleep 1.5; xdotool key --window $window Escape\n"
                                         "sleep 0.3; xdotool key --window $window Escape\n"
                                         "wait $game\n";
    AppRun run = play("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + quoted(data / "audio.raw"), 60);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::string store = storeOf(played);
    EXPECT_NE(store.find("KilledRagdolls=1\n"), std::string::npos) << store;
    EXPECT_NE(store.find("LevelIndex=1\n"), std::string::npos) << "the level was won\n" << store;
    std::ifstream audio(data / "audio.raw", std::ios::binary);
    std::string samples((std::istreambuf_iterator<char>(audio)), std::istreambuf_iterator<char>());
    EXPECT_NE(samples.find_first_not_of('\0'), std::string::npos)
        << "the level is silent but for the shot and the knock-out; " << samples.size()
        << " bytes of silence";
}

// Installed under a prefix and staged under DESTDIR, the binary reads the shipped files beside it.
TEST(KnockaboutInstallTest, AnInstalledBinaryFindsItsFilesUnderShare) {
    TempDir stage;
    std::string install = "DESTDIR=" + quoted(stage.path()) + " '" + KNOCKABOUT_CMAKE + "' --install '" +
                          KNOCKABOUT_BUILD_DIR + "' --prefix /opt/knockabout > " +
                          quoted(stage / "install.log") + " 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0);
    const std::filesystem::path prefix = stage / "opt" / "knockabout";
    const std::filesystem::path binary = prefix / "bin" / "knockabout";
    ASSERT_TRUE(std::filesystem::exists(binary));
    EXPECT_TRUE(std::filesystem::exists(prefix / "share" / "knockabout" / "config" / "deployment.json"));
    EXPECT_EQ(
        testing_support::Picture::load(prefix / "share/icons/hicolor/256x256/apps/knockabout.png").width,
        256);
    std::ifstream entry(prefix / "share" / "applications" / "knockabout.desktop");
    std::stringstream entryText;
    entryText << entry.rdbuf();
    EXPECT_NE(entryText.str().find("\nExec=/opt/knockabout/bin/knockabout\n"), std::string::npos)
        << entryText.str();
    EXPECT_NE(entryText.str().find("\nIcon=knockabout\n"), std::string::npos);

    AppRun validated = runApp("--validate", "cd / &&", binary.string());
    EXPECT_EQ(validated.exitCode, 0) << validated.output;
    EXPECT_NE(validated.output.find((prefix / "share" / "knockabout" / "data").string()), std::string::npos)
        << validated.output;
    AppRun played =
        runApp("--headless --frames 60 --data-dir " + quoted(stage / "play"), "cd / &&", binary.string());
    EXPECT_EQ(played.exitCode, 0) << played.output;
}

TEST(KnockaboutAppTest, AHeadlessRunWhoseSceneCannotBeBuiltExitsNonZero) {
    TempDir data;
    TempDir content;
    std::filesystem::copy(KNOCKABOUT_CONTENT_DIR, content.path(), std::filesystem::copy_options::recursive);
    std::ofstream(content / "scenes" / "game.json", std::ios::trunc) << "{";
    AppRun run = runApp("--headless --frames 600 --data-dir " + quoted(data.path()) + " --content " +
                        quoted(content.path()));
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("scenes/game.json: not valid JSON"), std::string::npos) << run.output;
}

TEST(KnockaboutAppTest, ASecondRunOnOneDataDirectorySaysSoAndWritesNothing) {
    TempDir data;
    const int held = ::open((data / "knockabout.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    AppRun run = runApp("--headless --frames 60 --data-dir " + quoted(data.path()));
    ::close(held);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("is in use by another run of the game"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(data / "store.json"));
    EXPECT_FALSE(std::filesystem::exists(data / "records"));
}

TEST(KnockaboutAppTest, ReadOnlyCommandsMoveCreateAndRewriteNothing) {
    TempDir data;
    const std::string damaged = R"({"LevelIndex": 2, "LevelIndex_toshow": "three"})";
    std::ofstream(data / "store.json") << damaged;
    AppRun print = runApp("--data-dir " + quoted(data.path()) + " --print-store");
    EXPECT_EQ(print.exitCode, 0);
    EXPECT_NE(print.output.find("LevelIndex=2\n"), std::string::npos) << print.output;
    AppRun check = runApp("--validate --data-dir " + quoted(data.path()));
    EXPECT_EQ(check.exitCode, 0) << check.output;

    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"store.json"});
    std::ifstream stored(data / "store.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), damaged);

    TempDir empty;
    const auto absent = empty / "nothing-here";
    EXPECT_EQ(runApp("--data-dir " + quoted(absent) + " --print-store").exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(absent));
}

} // namespace

namespace {

// The rows of a level report, each split at its commas (the names used here hold none).
std::vector<std::vector<std::string>> reportRows(const std::filesystem::path& file, std::string& header) {
    std::ifstream csv(file);
    std::getline(csv, header);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(csv, line);) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, ',');)
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

TEST(KnockaboutReportTest, AnAutoplayRunReportsEveryLevelItPlayedAsWon) {
    TempDir work;
    AppRun played = runApp("--headless --autoplay --levels 3 --data-dir " + quoted(work / "data") +
                           " --report " + quoted(work / "report.csv"));
    ASSERT_EQ(played.exitCode, 0) << played.output;
    std::string header;
    auto rows = reportRows(work / "report.csv", header);
    EXPECT_EQ(header, "level,name,mode,shots,seconds,knockouts,result");
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(rows[i].size(), 7u);
        EXPECT_EQ(rows[i][0], std::to_string(i + 1));
        EXPECT_FALSE(rows[i][1].empty()) << "the level's name";
        EXPECT_EQ(rows[i][2], "0") << "the guns mode of a fresh store";
        EXPECT_GE(std::stoi(rows[i][3]), std::stoi(rows[i][5])) << "a shot or more per knock-out";
        EXPECT_GT(std::stod(rows[i][4]), 1.0);
        EXPECT_GE(std::stoi(rows[i][5]), 1);
        EXPECT_EQ(rows[i][6], "won");
    }
}

// A first level that passes every check but holds a character that never shows: no shot reaches
// it, so the run gives up on it, reports it and exits non-zero.
TEST(KnockaboutReportTest, ALevelThatCannotBeWonIsReportedNotWonAndFailsTheRun) {
    TempDir work;
    std::filesystem::copy(KNOCKABOUT_CONTENT_DIR, work / "content", std::filesystem::copy_options::recursive);
    std::ofstream(work / "content" / "levels" / "level1.json", std::ios::trunc) << R"({"kind": "template",
        "objects": [{"name": "Out Of Reach",
            "components": [{"type": "LevelData", "fields": {"Ragdolls": [{"object": "Out Of Reach/Shown"},
                                                                           {"object": "Out Of Reach/Hidden"}]}}],
            "children": [
                {"template": "characters/humanoid", "name": "Shown",
                 "pose": {"position": [-1, -0.9, 0], "rotation": [0, 180, 0]}},
                {"template": "characters/humanoid", "name": "Hidden", "active": false,
                 "pose": {"position": [1, -0.9, 0], "rotation": [0, 180, 0]}}]}]})";
    AppRun played =
        runApp("--headless --autoplay --levels 2 --content " + quoted(work / "content") + " --data-dir " +
               quoted(work / "data") + " --report " + quoted(work / "report.csv"));
    EXPECT_NE(played.exitCode, 0) << played.output;
    std::string header;
    auto rows = reportRows(work / "report.csv", header);
    ASSERT_EQ(rows.size(), 1u) << played.output;
    EXPECT_EQ(rows[0][0], "1");
    EXPECT_EQ(rows[0][1], "Out Of Reach");
    EXPECT_EQ(rows[0][5], "1") << "the character that shows is knocked out";
    EXPECT_EQ(rows[0][6], "not won");
}

} // namespace

namespace {

// The game scene of a content copy, its level list cut to the first `count`.
void keepLevels(const std::filesystem::path& content, size_t count) {
    std::ifstream in(content / "scenes" / "game.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    std::function<void(nlohmann::json&)> cut = [&](nlohmann::json& node) {
        if (node.is_object() && node.contains("Levels") && node["Levels"].is_array())
            node["Levels"].erase(node["Levels"].begin() +
                                     static_cast<long>(std::min(count, node["Levels"].size())),
                                 node["Levels"].end());
        if (node.is_structured())
            for (auto& child : node)
                cut(child);
    };
    cut(scene);
    std::ofstream(content / "scenes" / "game.json", std::ios::trunc) << scene.dump();
}

// Two levels side by side, each with its name in a dark band under its diorama.
TEST_F(KnockaboutWindowTest, ALevelSheetPicturesEveryLevelWithItsNameUnderIt) {
    std::filesystem::copy(KNOCKABOUT_CONTENT_DIR, data / "content", std::filesystem::copy_options::recursive);
    keepLevels(data / "content", 2);
    AppRun run = runApp("--content " + quoted(data / "content") + " --data-dir " + quoted(data / "data") +
                            " --level-sheet " + quoted(data / "sheet.png"),
                        testing_support::virtualDisplay);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    testing_support::Picture sheet = testing_support::Picture::load(data / "sheet.png");
    constexpr int gap = 8, width = 216, height = 384;
    ASSERT_EQ(sheet.width, gap + 2 * (width + gap));
    ASSERT_EQ(sheet.height, gap + height + gap);
    for (int tile = 0; tile < 2; ++tile) {
        SCOPED_TRACE(tile);
        const int left = gap + tile * (width + gap);
        EXPECT_TRUE(testing_support::near(sheet.at(left + 4, gap + height - 4), glm::ivec3(18, 20, 26), 10))
            << "the band under the picture";
        EXPECT_FALSE(
            testing_support::near(sheet.at(left + width / 2, gap + height / 4), glm::ivec3(18, 20, 26), 30))
            << "the diorama above it";
    }
}

} // namespace
