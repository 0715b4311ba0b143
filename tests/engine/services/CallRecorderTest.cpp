#include "engine/services/CallRecorder.h"

#include "engine/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

namespace engine::services {
namespace {

using nlohmann::json;

class CallRecorderTest : public testing::Test {
protected:
    CallRecorder::Clock clock() {
        return [this] { return gameTime_.load(); };
    }

    static std::vector<json> readLines(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::vector<json> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(json::parse(line)); // throws, failing the test, on a bad line
        return lines;
    }

    testing_support::TempDir dir_;
    const std::filesystem::path& dataDir_ = dir_.path();
    std::atomic<double> gameTime_ = 0.0;
    MainThreadQueue queue_;
};

TEST_F(CallRecorderTest, WritesEachCallAsOneJsonLineMatchingWhatItKeepsInMemory) {
    CallRecorder recorder("product_analytics", dataDir_, clock(), queue_);
    gameTime_ = 1.5;
    recorder.record("designEvent", {{"name", "game_start"}});
    gameTime_ = 2.25;
    recorder.record("progressionEvent", {{"status", 1}, {"name", "GD_LVL_Start_1"}});
    recorder.record("initialize");

    EXPECT_EQ(recorder.file(), dataDir_ / "records" / "product_analytics.jsonl");
    const auto lines = readLines(recorder.file());
    EXPECT_EQ(lines, recorder.calls());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              (json{{"call", "designEvent"}, {"name", "game_start"}, {"time", 1.5}, {"mainThread", true}}));
    EXPECT_EQ(lines[1]["status"], 1);
    EXPECT_EQ(lines[1]["time"], 2.25);
    EXPECT_EQ(lines[2]["call"], "initialize");

    const auto progressions = recorder.callsNamed("progressionEvent");
    ASSERT_EQ(progressions.size(), 1u);
    EXPECT_EQ(progressions[0]["name"], "GD_LVL_Start_1");
}

TEST_F(CallRecorderTest, CallsFromSeveralThreadsEachBecomeOneWholeLine) {
    CallRecorder recorder("remote_config", dataDir_, clock(), queue_);
    constexpr int perThread = 200;
    auto recordMany = [&](const char* call) {
        for (int i = 0; i < perThread; ++i)
            recorder.record(call, {{"index", i}, {"padding", std::string(100, 'x')}});
    };
    std::thread worker(recordMany, "fromWorker");
    recordMany("fromMain");
    worker.join();

    const auto lines = readLines(recorder.file());
    ASSERT_EQ(lines.size(), 2u * perThread);
    for (const auto& line : recorder.callsNamed("fromWorker"))
        EXPECT_FALSE(line["mainThread"]);
    for (const auto& line : recorder.callsNamed("fromMain"))
        EXPECT_TRUE(line["mainThread"]);
}

TEST_F(CallRecorderTest, TextThatIsNotUtf8StillGivesAValidLine) {
    CallRecorder recorder("event_analytics", dataDir_, clock(), queue_);
    recorder.record("logEvent", {{"name", std::string("bad\xff\xfe name")}});

    const auto lines = readLines(recorder.file());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["call"], "logEvent");
}

TEST_F(CallRecorderTest, ALaterRecorderAppendsToTheSameFile) {
    { CallRecorder("attribution", dataDir_, clock(), queue_).record("trackAdRevenue"); }
    CallRecorder second("attribution", dataDir_, clock(), queue_);
    second.record("trackAdRevenue");

    EXPECT_EQ(readLines(second.file()).size(), 2u);
    EXPECT_EQ(second.calls().size(), 1u) << "memory holds this recorder's calls only";
}

TEST_F(CallRecorderTest, AnUnwritableDataDirectoryIsReportedAndRecordsStayInMemory) {
    std::ofstream(dataDir_ / "records") << "a file where the folder should be";
    LogCapture log;

    CallRecorder recorder("app_metrics", dataDir_, clock(), queue_);
    recorder.record("reportEvent", {{"name", "GameData"}});

    EXPECT_EQ(log.count("cannot open the call records of app_metrics"), 1);
    EXPECT_EQ(recorder.calls().size(), 1u);
}

} // namespace
} // namespace engine::services
