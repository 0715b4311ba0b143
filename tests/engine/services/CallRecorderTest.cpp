/*
 * Checks that a CallRecorder keeps one JSON record per call, both in memory and as a line of a
 * file under the data directory's records folder. The fixture supplies a temporary directory, a
 * queue and a clock that reads gameTime_; tests move that time by hand, record calls, then parse
 * the file and compare it with calls() or callsNamed(). Further tests cover the file itself:
 * several threads writing, a second recorder on one file, the size limit, and files that cannot be
 * opened, end mid-line or lie on a nearly full disk.
 */
#include "engine/services/internal/CallRecorder.h"

#include "engine/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace engine::services {
namespace {

using internal::CallRecorder;
using nlohmann::json;

class CallRecorderTest : public testing::Test {
protected:
    // The lambda holds the fixture, not a time, so a later write to gameTime_ shows in the next
    // record. A recorder built with it must not outlive the fixture.
    ServiceClock clock() {
        return [this] { return gameTime_.load(); };
    }

    // A blank line fails the parse too, so the size of the result is the count of whole records. A
    // file that does not exist gives an empty list, not an error, so callers have to check the
    // size themselves.
    static std::vector<json> readLines(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::vector<json> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(json::parse(line)); // throws, failing the test, on a bad line
        return lines;
    }

    testing_support::TempDir dir_;
    // Refers into dir_, so it has to stay declared after it.
    const std::filesystem::path& dataDir_ = dir_.path();
    // Atomic because records made on a worker thread read the clock there.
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
    // The sequence is taken from the line itself: the counter runs across recorders, so its value
    // depends on what was recorded earlier in the same process.
    EXPECT_EQ(lines[0], (json{{"call", "designEvent"},
                              {"name", "game_start"},
                              {"time", 1.5},
                              {"mainThread", true},
                              {"sequence", lines[0]["sequence"]}}));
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
    // The padding makes each line over 100 characters long, so writes that were not kept apart
    // would tend to mix, and a mixed line fails to parse in readLines.
    auto recordMany = [&](const char* call) {
        for (int i = 0; i < perThread; ++i)
            recorder.record(call, {{"index", i}, {"padding", std::string(100, 'x')}});
    };
    std::thread worker(recordMany, "fromWorker");
    recordMany("fromMain");
    // The file is read only after the join, when all 2 * 200 = 400 records have been made.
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
    // The bytes ff and fe cannot occur in UTF-8, and the JSON library's dump() throws on such text
    // by default. The record has to survive that; how the bad bytes are written is left open.
    recorder.record("logEvent", {{"name", std::string("bad\xff\xfe name")}});

    const auto lines = readLines(recorder.file());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["call"], "logEvent");
}

// The first recorder is a temporary, gone before the second is built. The file then holds two
// lines, one from each, while the second recorder's memory starts empty.
TEST_F(CallRecorderTest, ALaterRecorderAppendsToTheSameFile) {
    { CallRecorder("attribution", dataDir_, clock(), queue_).record("trackAdRevenue"); }
    CallRecorder second("attribution", dataDir_, clock(), queue_);
    second.record("trackAdRevenue");

    EXPECT_EQ(readLines(second.file()).size(), 2u);
    EXPECT_EQ(second.calls().size(), 1u) << "memory holds this recorder's calls only";
}

TEST_F(CallRecorderTest, AnUnwritableDataDirectoryIsReportedAndRecordsStayInMemory) {
    // A regular file takes the folder's name, so the folder cannot be created and the record file
    // cannot be opened.
    std::ofstream(dataDir_ / "records") << "a file where the folder should be";
    // Capturing starts before the recorder is built, so an error logged by the constructor is
    // counted as well.
    LogCapture log;

    CallRecorder recorder("app_metrics", dataDir_, clock(), queue_);
    recorder.record("reportEvent", {{"name", "GameData"}});

    EXPECT_EQ(log.count("cannot open the call records of app_metrics"), 1);
    EXPECT_EQ(recorder.calls().size(), 1u);
}

TEST_F(CallRecorderTest, OneSequenceRunsAcrossEveryRecorderOfTheRun) {
    CallRecorder first("product_analytics", dataDir_, clock(), queue_);
    CallRecorder second("event_analytics", dataDir_, clock(), queue_);
    first.record("a");
    second.record("b");
    first.record("c");
    std::vector<json> all = readLines(first.file());
    for (const json& line : readLines(second.file()))
        all.push_back(line);
    // Before sorting the list is a, c, b, one file after the other. Only the shared sequence can
    // bring back the order of the calls.
    std::sort(all.begin(), all.end(),
              [](const json& x, const json& y) { return x["sequence"] < y["sequence"]; });
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ((std::vector<json>{all[0]["call"], all[1]["call"], all[2]["call"]}),
              (std::vector<json>{"a", "b", "c"}));
    // A distance of exactly 2 from first to last shows that the counter skips nothing between
    // recorders. The start value itself is not fixed.
    EXPECT_EQ(all[2]["sequence"].get<std::uint64_t>(), all[0]["sequence"].get<std::uint64_t>() + 2);
}

TEST_F(CallRecorderTest, AFullFileIsSetAsideAndMemoryKeepsOnlyTheLatestRecords) {
    // The limits are 1000 bytes a file and 5 records in memory. A record takes well over 20 bytes,
    // so a hundred of them overflow both files together, and an earlier rotated file must have
    // been replaced on the way.
    CallRecorder recorder("app_metrics", dataDir_, clock(), queue_, RecordLimits{1000, 5});
    for (int index = 0; index < 100; ++index)
        recorder.record("reportEvent", {{"index", index}});

    const auto kept = recorder.calls();
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(kept.front()["index"], 95);
    EXPECT_EQ(kept.back()["index"], 99);
    const auto current = readLines(recorder.file());
    const auto rotated = readLines(recorder.rotatedFile());
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(rotated.empty());
    EXPECT_EQ(current.back()["index"], 99);
    // If the rotated file ends with index n, the current one must begin with n + 1.
    EXPECT_EQ(rotated.back()["index"].get<int>() + 1, current.front()["index"].get<int>())
        << "no record is lost at the seam";
    for (const auto& file : {recorder.file(), recorder.rotatedFile()})
        EXPECT_LE(std::filesystem::file_size(file), 1000u) << file;
}

// A FIFO would stall the call; a planted link would send the records into any file it names.
TEST_F(CallRecorderTest, AFifoOrALinkInPlaceOfTheFileIsRefusedWithoutWaiting) {
    const std::filesystem::path target = dataDir_ / "elsewhere.txt";
    // These 4 bytes are compared at the end: a record written through the link would change the
    // size.
    std::ofstream(target) << "keep";
    for (bool fifo : {true, false}) {
        // Both passes use the same file name, so each needs a directory of its own.
        testing_support::TempDir dir;
        std::filesystem::create_directories(dir / "records");
        const std::filesystem::path file = dir / "records" / "attribution.jsonl";
        if (fifo)
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        else
            std::filesystem::create_symlink(target, file);
        LogCapture log;
        CallRecorder recorder("attribution", dir.path(), clock(), queue_);
        recorder.record("trackAdRevenue");
        EXPECT_EQ(log.count("cannot open the call records of attribution"), 1);
        EXPECT_TRUE(log.contains("not a regular file"));
        EXPECT_EQ(recorder.calls().size(), 1u);
    }
    EXPECT_EQ(std::filesystem::file_size(target), 4u) << "the link's target is untouched";
}

// A run killed, or a disk that filled, mid-record leaves a cut-off line; the next run drops it.
TEST_F(CallRecorderTest, ACutOffLastLineIsDroppedWhenTheFileIsNextOpened) {
    std::filesystem::create_directories(dataDir_ / "records");
    // The second record has no closing quote, brace or newline. Were it kept, the next record
    // would be joined to it and readLines would throw on the combined line.
    std::ofstream(dataDir_ / "records" / "app_metrics.jsonl") << "{\"call\": \"whole\"}\n{\"call\": \"cut";
    LogCapture log;
    CallRecorder recorder("app_metrics", dataDir_, clock(), queue_);
    recorder.record("reportEvent");
    const std::vector<json> lines = readLines(recorder.file());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["call"], "whole");
    EXPECT_EQ(lines[1]["call"], "reportEvent");
    EXPECT_TRUE(log.contains("ended in a cut-off line"));
}

// Records stop reaching a disk that is nearly full, so the store keeps the room to save progress.
TEST_F(CallRecorderTest, RecordsLeaveTheLastFreeSpaceToTheStore) {
    RecordLimits limits;
    limits.reservedFreeBytes = 1LL << 62; // more than any disk has free
    LogCapture log;
    CallRecorder recorder("app_metrics", dataDir_, clock(), queue_, limits);
    for (int index = 0; index < 3; ++index)
        recorder.record("reportEvent", {{"index", index}});
    // The file exists but is empty: it is opened as usual, and only the writes are held back.
    // file_size would throw if it were missing.
    EXPECT_EQ(std::filesystem::file_size(recorder.file()), 0u);
    EXPECT_EQ(recorder.calls().size(), 3u) << "kept in memory";
    EXPECT_EQ(log.count("is nearly full"), 1) << "said once";
}

} // namespace
} // namespace engine::services
