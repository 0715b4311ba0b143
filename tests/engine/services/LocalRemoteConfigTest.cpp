/*
 * Checks LocalRemoteConfig, which plays a remote config service by reading a JSON file and
 * answering through tasks after a set latency. A test adjusts behaviour_ first, then calls
 * service(), and usually goes through setDefaults, fetch, activate and reads by key. await() moves
 * gameTime_ and pumps queue_ as frames would, until the task's continuation has run. Fetched
 * values stay apart from the current ones until activate, and keys without an activated value read
 * their default. A table drives the fetch outcomes; single tests cover timing, shutdown,
 * conversions and the recorded calls.
 */
#include "engine/services/LocalRemoteConfig.h"

#include "engine/Log.h"
#include "engine/services/internal/CallRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <thread>

namespace engine::services {
namespace {

using namespace std::chrono_literals;
using Outcome = RemoteConfigBehaviour::FetchOutcome;

const RemoteDefaults gameDefaults = {{"int_first_ad", 0},
                                     {"bullet_count", 5},
                                     {"mode_test", false},
                                     {"rateus_show", 2.5},
                                     {"new_character", true}};

class LocalRemoteConfigTest : public testing::Test {
protected:
    LocalRemoteConfigTest() {
        // 2 ms is less than one simulated frame of about 16.7 ms, so an answer is due by the end
        // of the first frame that await() runs.
        behaviour_.latencyMs = {2, 2, 2, 2};
        behaviour_.throttleSeconds = 600;
    }

    // Built on first use, so a test can set the behaviour first; with its worker, whatever the build's
    // default.
    LocalRemoteConfig& service() {
        // The service is built once and kept, so later calls in a test reach the same fetched and
        // activated values. After a reset() the next call would build a new one.
        if (!service_)
            service_.emplace(behaviour_, dataDir_, clock(), queue_, BackgroundWork::OwnThreads);
        return *service_;
    }

    ServiceClock clock() {
        return [this] { return gameTime_.load(); };
    }

    // Replaces the whole file, so a second call in a test swaps the remote values. The name has to
    // match the file that behaviour_ names by default.
    void writeRemote(const std::string& text) { std::ofstream(dataDir_ / "remote_config.json") << text; }

    // Pumps the main-thread queue, as frames would, until `done` or a generous deadline.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
        // The deadline is in real time, apart from gameTime_, so a task that never ends gives
        // false instead of an endless loop.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // A load and then a store, not one atomic step, which is enough because only the
            // test's thread writes the time.
            gameTime_ = gameTime_ + 1.0 / 60.0; // a frame
            queue_.runPending();
            // Gives the worker real time to run. Game time goes much faster than real time here:
            // each millisecond or so of waiting counts as a frame of 1/60 second.
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Waits, pumping, until the task's main-thread continuation has run.
    template <typename T> Task<T> await(Task<T> task) {
        // Shared, so a continuation that arrives after a failed wait writes to live memory.
        auto continued = std::make_shared<bool>(false);
        task.continueOnMainThread(queue_, [continued](const Task<T>&) { *continued = true; });
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method must
        // return the task. After a timeout the caller gets the task back as it stands, possibly
        // still pending.
        EXPECT_TRUE(pumpUntil([&] { return *continued; })) << "the task did not end";
        return task;
    }

    testing_support::TempDir dir_;
    const std::filesystem::path& dataDir_ = dir_.path();
    std::atomic<double> gameTime_ = 0.0;
    MainThreadQueue queue_;
    RemoteConfigBehaviour behaviour_;
    // Declared last so that it is destroyed first: the service and its worker are gone before the
    // queue, the clock's time and the directory.
    std::optional<LocalRemoteConfig> service_;
};

// One row of the fetch table: the configured outcome and the file go in, the rest is what the
// task, info() and the later reads must show. The task's end and the reported fetch status are
// separate columns because they can differ, as in the row that answers late.
struct FetchRow {
    const char* name;
    Outcome outcome;
    // No value means that no file is written at all, which differs from a file holding an empty
    // object.
    std::optional<std::string> remoteFile;
    TaskStatus task;
    FetchStatus status;
    FetchFailureReason reason;
    // Expected both as the answer of activate and in the values read afterwards.
    bool remoteValuesTaken;
    const char* loggedError; // a part of the expected Log::error line, or none
};

class FetchOutcomeTest : public LocalRemoteConfigTest, public testing::WithParamInterface<FetchRow> {};

TEST_P(FetchOutcomeTest, FetchEndsAsConfiguredAndReadsFallBackToDefaults) {
    const FetchRow& row = GetParam();
    behaviour_.fetchOutcome = row.outcome;
    if (row.remoteFile)
        writeRemote(*row.remoteFile);
    LogCapture log;
    await(service().setDefaults(gameDefaults));

    // Taken from the system clock because info() reports wall-clock times, which gameTime_ does
    // not affect.
    const auto before = std::chrono::system_clock::now();
    const auto fetched = await(service().fetch(0));
    const auto after = std::chrono::system_clock::now();
    const FetchInfo info = service().info();
    const bool changed = await(service().activate()).value();

    EXPECT_EQ(fetched.status(), row.task);
    EXPECT_EQ(info.lastFetchStatus, row.status);
    EXPECT_EQ(info.failureReason, row.reason);
    // The throttle starts at some moment between before and after, so adding the 600 seconds set
    // by the fixture to both gives the range in which its end must lie.
    if (row.reason == FetchFailureReason::Throttled) {
        EXPECT_GE(info.throttledUntil, before + 600s);
        EXPECT_LE(info.throttledUntil, after + 600s);
    }
    if (row.status == FetchStatus::Success) {
        EXPECT_GE(info.lastFetchTime, before);
        EXPECT_LE(info.lastFetchTime, after);
    }

    // After a failed fetch there is nothing new to activate, so the answer is false and the reads
    // below give the defaults.
    EXPECT_EQ(changed, row.remoteValuesTaken);
    EXPECT_EQ(service().number("int_first_ad"), row.remoteValuesTaken ? 3.0 : 0.0);
    EXPECT_EQ(service().boolean("mode_test"), row.remoteValuesTaken);
    EXPECT_EQ(service().number("bullet_count"), 5.0) << "keys the remote side lacks read their default";
    EXPECT_EQ(service().number("rateus_show"), 2.5);
    EXPECT_TRUE(service().boolean("new_character"));
    // A key known to neither side reads as zero or false and raises no error.
    EXPECT_EQ(service().number("never_registered"), 0.0);
    EXPECT_FALSE(service().boolean("never_registered"));

    // Only rows whose file is itself at fault expect this log line. A failure that was merely
    // configured must not produce it.
    if (row.loggedError) {
        EXPECT_EQ(log.count("remote config fetch failed: " + service().remoteFile().string()), 1);
        EXPECT_TRUE(log.contains(row.loggedError));
        EXPECT_EQ(fetched.error().find(service().remoteFile().string()), 0u) << fetched.error();
    } else {
        EXPECT_FALSE(log.contains("remote config fetch failed"));
    }
}

// Both values differ from gameDefaults, 3 against 0 and true against false, so taking them shows
// in a number and in a flag. The other three keys are left out to exercise the fallback.
const std::string goodRemote = R"({"int_first_ad": 3, "mode_test": true})";

// Rows with a configured failure still get a good file, so a default read afterwards shows that
// the outcome alone kept the values out. From MalformedFile on, the outcome is Success and the
// file is what fails. TextValue and NullValue put a good int_first_ad before the bad key, so
// values taken before the whole file was checked would show up as 3. The late Pending row
// completes its task, yet info() still says Pending and nothing is taken.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, FetchOutcomeTest,
    testing::Values(
        FetchRow{"SuccessWithRemoteKeys", Outcome::Success, goodRemote, TaskStatus::Completed,
                 FetchStatus::Success, FetchFailureReason::None, true, nullptr},
        FetchRow{"SuccessWithoutRemoteFile", Outcome::Success, std::nullopt, TaskStatus::Completed,
                 FetchStatus::Success, FetchFailureReason::None, false, nullptr},
        FetchRow{"SuccessWithEmptyRemoteObject", Outcome::Success, "{}", TaskStatus::Completed,
                 FetchStatus::Success, FetchFailureReason::None, false, nullptr},
        FetchRow{"Fail", Outcome::Fail, goodRemote, TaskStatus::Faulted, FetchStatus::Failure,
                 FetchFailureReason::Error, false, nullptr},
        FetchRow{"Throttle", Outcome::Throttle, goodRemote, TaskStatus::Faulted, FetchStatus::Failure,
                 FetchFailureReason::Throttled, false, nullptr},
        FetchRow{"Invalid", Outcome::Invalid, goodRemote, TaskStatus::Faulted, FetchStatus::Failure,
                 FetchFailureReason::Invalid, false, nullptr},
        FetchRow{"PendingThatAnswersLate", Outcome::Pending, goodRemote, TaskStatus::Completed,
                 FetchStatus::Pending, FetchFailureReason::None, false, nullptr},
        FetchRow{"Cancelled", Outcome::Cancelled, goodRemote, TaskStatus::Cancelled, FetchStatus::Pending,
                 FetchFailureReason::None, false, nullptr},
        FetchRow{"MalformedFile", Outcome::Success, R"({"int_first_ad": 3,)", TaskStatus::Faulted,
                 FetchStatus::Failure, FetchFailureReason::Error, false, "not valid JSON"},
        FetchRow{"TextValue", Outcome::Success, R"({"int_first_ad": 3, "mode_test": "yes"})",
                 TaskStatus::Faulted, FetchStatus::Failure, FetchFailureReason::Error, false,
                 R"(key "mode_test" must be a number or a boolean, found string)"},
        FetchRow{"ArrayValue", Outcome::Success, R"({"int_first_ad": [3]})", TaskStatus::Faulted,
                 FetchStatus::Failure, FetchFailureReason::Error, false,
                 R"(key "int_first_ad" must be a number or a boolean, found array)"},
        FetchRow{"NullValue", Outcome::Success, R"({"int_first_ad": 3, "mode_test": null})",
                 TaskStatus::Faulted, FetchStatus::Failure, FetchFailureReason::Error, false, "found null"},
        FetchRow{"NumberBeyondADouble", Outcome::Success, R"({"int_first_ad": 1e400})", TaskStatus::Faulted,
                 FetchStatus::Failure, FetchFailureReason::Error, false, "not valid JSON: number overflow"},
        FetchRow{"DeepNesting", Outcome::Success,
                 "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}", TaskStatus::Faulted,
                 FetchStatus::Failure, FetchFailureReason::Error, false, "nested deeper than"},
        FetchRow{"TooLarge", Outcome::Success, "{" + std::string(2 << 20, ' ') + "}", TaskStatus::Faulted,
                 FetchStatus::Failure, FetchFailureReason::Error, false, "too large"},
        FetchRow{"TopLevelArray", Outcome::Success, R"([{"int_first_ad": 3}])", TaskStatus::Faulted,
                 FetchStatus::Failure, FetchFailureReason::Error, false,
                 "must be a JSON object, found array"}),
    [](const testing::TestParamInfo<FetchRow>& info) { return std::string(info.param.name); });

TEST_F(LocalRemoteConfigTest, DependencyCheckAnswersTheConfiguredFailureOffTheMainThread) {
    behaviour_.dependencyStatus = DependencyStatus::UnavailableOther;
    const auto check = await(service().checkAndFixDependencies());

    EXPECT_EQ(check.value(), DependencyStatus::UnavailableOther);
    // The number goes into the records as well, so the value of this enumerator has to stay 7.
    EXPECT_EQ(static_cast<int>(check.value()), 7);
    EXPECT_EQ(dependencyStatusName(check.value()), "UnavailableOther");
    const auto results = service().recorder().callsNamed("dependencyResult");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["status"], "UnavailableOther");
    EXPECT_EQ(results[0]["code"], 7);
    // The result is recorded on the worker; only the continuation used by await() comes back to
    // the main thread.
    EXPECT_FALSE(results[0]["mainThread"]);
}

// Completing a task must not depend on the queue, which carries only the continuations. Code that
// polls a task without pumping would otherwise wait forever.
TEST_F(LocalRemoteConfigTest, TasksEndWhileTheMainThreadDoesNotPump) {
    auto check = service().checkAndFixDependencies();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // The deadline turns a task that never ends into failed checks below instead of a hang.
    while (check.isPending() && std::chrono::steady_clock::now() < deadline) {
        gameTime_ = gameTime_ + 1.0 / 60.0; // frames run, but nothing pumps the queue
        std::this_thread::sleep_for(1ms);
    }

    EXPECT_EQ(check.status(), TaskStatus::Completed);
    EXPECT_EQ(check.value(), DependencyStatus::Available);
}

TEST_F(LocalRemoteConfigTest, ReadsBeforeALateFetchAnswersSeeTheDefaults) {
    // 200 ms are 12 frames of 1/60 second, far more than the single pump below, which does not
    // move the time at all.
    behaviour_.latencyMs.fetch = 200;
    writeRemote(goodRemote);
    await(service().setDefaults(gameDefaults));

    bool fetchContinued = false;
    service().fetch(0).continueOnMainThread(queue_, [&](const Task<void>&) { fetchContinued = true; });
    queue_.runPending();
    EXPECT_FALSE(fetchContinued) << "a late answer must not arrive in the frame of the call";
    EXPECT_EQ(service().number("int_first_ad"), 0.0);

    ASSERT_TRUE(pumpUntil([&] { return fetchContinued; }));
    // The fetched 3 becomes readable only through this call; the fetch alone leaves the default in
    // place.
    await(service().activate());
    EXPECT_EQ(service().number("int_first_ad"), 3.0);
}

TEST_F(LocalRemoteConfigTest, AFetchThatNeverAnswersStaysPendingAndDoesNotHoldUpShutdown) {
    behaviour_.fetchOutcome = Outcome::Pending;
    // With a negative latency the answer never comes, unlike the late Pending row of the table,
    // which has a small one.
    behaviour_.latencyMs.fetch = -1;
    // A minute of game time. The wait below lasts 30 ms of real time, about 30 frames or half a
    // second of game time at most, so the activation is still waiting when the service goes.
    behaviour_.latencyMs.activate = 60'000;
    auto fetch = service().fetch(0);
    auto activate = service().activate();
    bool continued = false;
    fetch.continueOnMainThread(queue_, [&](const Task<void>&) { continued = true; });

    EXPECT_FALSE(pumpUntil([&] { return continued; }, 30ms));
    EXPECT_TRUE(fetch.isPending());
    EXPECT_EQ(service().info().lastFetchStatus, FetchStatus::Pending);

    service_.reset(); // must return without waiting for the minute-long activation
    // The task outlives the service and can still be asked. Its outstanding answer is dropped,
    // neither completed nor cancelled.
    EXPECT_TRUE(activate.isPending());
}

TEST_F(LocalRemoteConfigTest, AFifoAsTheRemoteFileFailsTheFetchAtOnceAndShutdownStillReturns) {
    // No writer ever opens this FIFO, so a blocking open would hold the worker, and await() would
    // report that the task did not end.
    ASSERT_EQ(::mkfifo((dataDir_ / "remote_config.json").c_str(), 0644), 0);
    LogCapture log;
    const auto fetch = await(service().fetch(0));
    EXPECT_EQ(fetch.status(), TaskStatus::Faulted);
    EXPECT_EQ(log.count("not a regular file (a FIFO)"), 1);
    service_.reset();
}

TEST_F(LocalRemoteConfigTest, ATextDefaultThatIsNotAFiniteNumberReadsAsZero) {
    // Common text-to-number conversions accept inf and nan and turn 1e999 into infinity, so having
    // parsed a text is not enough: the result must also be finite.
    await(service().setDefaults(
        {{"inf", std::string("inf")}, {"nan", std::string("nan")}, {"big", std::string("1e999")}}));
    for (const char* key : {"inf", "nan", "big"})
        EXPECT_EQ(service().number(key), 0.0) << key;
}

TEST_F(LocalRemoteConfigTest, AFailedFetchKeepsTheEarlierFetchedValuesWhole) {
    writeRemote(R"({"int_first_ad": 5, "bullet_count": 9})");
    await(service().fetch(0));
    EXPECT_TRUE(await(service().activate()).value());

    // The good key comes first: a parse that filled values as it went would take it.
    writeRemote(R"({"int_first_ad": 7, "bullet_count": "many"})");
    const auto second = await(service().fetch(0));
    EXPECT_EQ(second.status(), TaskStatus::Faulted);
    // The failed fetch leaves nothing new to activate, so the answer is false and both earlier
    // values, 5 and 9, stay.
    EXPECT_FALSE(await(service().activate()).value());
    EXPECT_EQ(service().number("int_first_ad"), 5.0);
    EXPECT_EQ(service().number("bullet_count"), 9.0);
}

TEST_F(LocalRemoteConfigTest, ActivateReportsWhetherItChangedTheCurrentValues) {
    EXPECT_FALSE(await(service().activate()).value()) << "nothing fetched yet";
    writeRemote(R"({"int_first_ad": 1})");
    await(service().fetch(0));
    EXPECT_TRUE(await(service().activate()).value());
    // Activating again without a fetch in between changes nothing.
    EXPECT_FALSE(await(service().activate()).value());

    // The change is judged by comparing values, not by whether a fetch took place: the file still
    // says 1, which is already current.
    await(service().fetch(0));
    EXPECT_FALSE(await(service().activate()).value()) << "the same values fetched again";
    writeRemote(R"({"int_first_ad": 2})");
    await(service().fetch(0));
    EXPECT_EQ(service().number("int_first_ad"), 1.0) << "fetched values wait for activation";
    EXPECT_TRUE(await(service().activate()).value());
    EXPECT_EQ(service().number("int_first_ad"), 2.0);
}

// Pins down the conversions. A flag reads as the number 1, and a number is true when it is not
// zero, so 0.5 must not be cut to a whole number first. A text is a number only if all of it
// parses, which makes 2.5x read as 0 and not 2.5. As a flag, the texts true and 1 count as true,
// while yes does not.
TEST_F(LocalRemoteConfigTest, ReadsConvertBetweenNumbersFlagsAndText) {
    writeRemote(R"({"remote_flag": true, "remote_half": 0.5, "remote_zero": 0})");
    await(service().setDefaults({{"int_three", 3},
                                 {"int_zero", 0},
                                 {"flag_on", true},
                                 {"text_number", "2.5"},
                                 {"text_partly_number", "2.5x"},
                                 {"text_true", "true"},
                                 {"text_one", "1"},
                                 {"text_yes", "yes"}}));
    await(service().fetch(0));
    await(service().activate());
    auto& config = service();

    EXPECT_EQ(config.number("int_three"), 3.0);
    EXPECT_TRUE(config.boolean("int_three"));
    EXPECT_FALSE(config.boolean("int_zero"));
    EXPECT_EQ(config.number("flag_on"), 1.0);
    EXPECT_EQ(config.number("text_number"), 2.5);
    EXPECT_EQ(config.number("text_partly_number"), 0.0);
    EXPECT_TRUE(config.boolean("text_true"));
    EXPECT_TRUE(config.boolean("text_one"));
    EXPECT_FALSE(config.boolean("text_yes"));
    EXPECT_EQ(config.number("remote_flag"), 1.0);
    EXPECT_TRUE(config.boolean("remote_half"));
    EXPECT_FALSE(config.boolean("remote_zero"));
}

// Follows one full session. Each await() returns only after the answer's continuation, so a result
// is recorded before the next call is made and the order of the list below is fixed.
TEST_F(LocalRemoteConfigTest, EveryCallAndAnswerIsRecorded) {
    writeRemote(goodRemote);
    gameTime_ = 0.5;
    await(service().checkAndFixDependencies());
    await(service().setDefaults(gameDefaults));
    await(service().fetch(0));
    service().info();
    await(service().activate());
    // The awaits have moved the time by some number of frames, so it is set again. Nothing pumps
    // after this, and both reads carry exactly 9.5.
    gameTime_ = 9.5;
    service().number("int_first_ad");
    service().boolean("new_character");

    std::vector<std::string> calls;
    for (const auto& call : service().recorder().calls())
        calls.push_back(call["call"]);
    EXPECT_EQ(calls, (std::vector<std::string>{"checkDependencies", "dependencyResult", "setDefaults",
                                               "setDefaultsResult", "fetch", "fetchResult", "info",
                                               "activate", "activateResult", "getValue", "getValue"}));

    const auto& recorder = service().recorder();
    EXPECT_EQ(recorder.callsNamed("setDefaults")[0]["defaults"], (nlohmann::json{{"int_first_ad", 0},
                                                                                 {"bullet_count", 5},
                                                                                 {"mode_test", false},
                                                                                 {"rateus_show", 2.5},
                                                                                 {"new_character", true}}));
    EXPECT_EQ(recorder.callsNamed("fetch")[0]["cacheExpiration"], 0);
    // Counts the keys found in the remote file, the two of goodRemote, not the five defaults.
    EXPECT_EQ(recorder.callsNamed("fetchResult")[0]["keys"], 2);
    EXPECT_EQ(recorder.callsNamed("info")[0]["lastFetchStatus"], "Success");
    EXPECT_EQ(recorder.callsNamed("activateResult")[0]["changed"], true);
    const auto reads = recorder.callsNamed("getValue");
    EXPECT_EQ(reads[0]["key"], "int_first_ad");
    EXPECT_EQ(reads[0]["value"], 3.0);
    // The source tells where a value came from: int_first_ad was activated from the file, while
    // new_character is missing there and comes from the defaults.
    EXPECT_EQ(reads[0]["source"], "remote");
    EXPECT_EQ(reads[1]["as"], "boolean");
    EXPECT_EQ(reads[1]["source"], "default");
    EXPECT_EQ(reads[1]["time"], 9.5);

    // The recorder is still alive here, so each record must have reached the file when it was made
    // and not only when the recorder closes.
    std::ifstream file(recorder.file());
    int lines = 0;
    for (std::string line; std::getline(file, line);)
        ++lines;
    EXPECT_EQ(lines, static_cast<int>(calls.size()));
}

} // namespace
} // namespace engine::services
