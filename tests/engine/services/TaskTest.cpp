/*
 * Checks how a task reports its end to continuations. Ending a task, on whichever thread, does not
 * run its callbacks; it posts them to the given queue, and they run in runPending with the ended
 * task as argument. Continuing returns another task, which completes once the callback has run and
 * can itself be continued. Copies of a task share one state, so a worker can end a copy while the
 * test watches the original.
 */
#include "engine/services/Task.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace engine::services {
namespace {

TEST(TaskTest, ContinuationRunsOnTheMainThreadWhenTheTaskCompletesOnAWorker) {
    MainThreadQueue queue;
    Task<int> task;
    int seen = 0;
    bool ranOnMain = false;
    Task<void> continuation = task.continueOnMainThread(queue, [&](const Task<int>& ended) {
        seen = ended.value();
        ranOnMain = queue.isMainThread();
    });

    // The thread works on its own copy, and joining at once makes the task end before anything
    // below is checked. The lambda is mutable because a captured copy would otherwise be const and
    // could not be completed.
    std::thread([task]() mutable { task.complete(42); }).join();

    EXPECT_EQ(task.status(), TaskStatus::Completed);
    EXPECT_EQ(seen, 0) << "the callback must wait for the main thread";
    EXPECT_TRUE(continuation.isPending());
    EXPECT_EQ(queue.runPending(), 1);
    EXPECT_EQ(seen, 42);
    EXPECT_TRUE(ranOnMain);
    EXPECT_EQ(continuation.status(), TaskStatus::Completed);
}

TEST(TaskTest, ContinuingAnEndedTaskStillGoesThroughTheQueue) {
    MainThreadQueue queue;
    Task<bool> task;
    task.complete(true);
    int calls = 0;
    // A false value would add 100, so the final count tells a wrong value from a missing or
    // repeated call.
    task.continueOnMainThread(queue, [&](const Task<bool>& ended) { calls += ended.value() ? 1 : 100; });

    EXPECT_EQ(calls, 0);
    queue.runPending();
    EXPECT_EQ(calls, 1);
}

TEST(TaskTest, OnlyTheFirstEndingCountsAndEachContinuationRunsOnce) {
    MainThreadQueue queue;
    Task<int> task;
    int calls = 0;
    task.continueOnMainThread(queue, [&](const Task<int>&) { ++calls; });
    task.continueOnMainThread(queue, [&](const Task<int>&) { ++calls; });

    // The return value says whether this call ended the task. The later three return false and
    // leave status, value and error as the first one set them.
    EXPECT_TRUE(task.complete(7));
    EXPECT_FALSE(task.fault("late error"));
    EXPECT_FALSE(task.cancel());
    EXPECT_FALSE(task.complete(8));
    queue.runPending();

    EXPECT_EQ(calls, 2);
    EXPECT_EQ(task.status(), TaskStatus::Completed);
    EXPECT_EQ(task.value(), 7);
    EXPECT_EQ(task.error(), "");
}

TEST(TaskTest, ChainedContinuationsRunOneFrameAfterAnother) {
    MainThreadQueue queue;
    Task<void> fetch;
    std::vector<std::string> ran;
    fetch.continueOnMainThread(queue, [&](const Task<void>&) { ran.push_back("evaluate"); })
        .continueOnMainThread(queue, [&](const Task<void>& evaluated) {
            ran.push_back(evaluated.status() == TaskStatus::Completed ? "after evaluate" : "wrong status");
        });

    // Only the first callback is queued here. The second is posted while the first runPending is
    // completing the first continuation, so it has to wait for the next call.
    fetch.complete();
    queue.runPending();
    EXPECT_EQ(ran, std::vector<std::string>{"evaluate"});
    queue.runPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"evaluate", "after evaluate"}));
}

TEST(TaskTest, NoContinuationIsLostWhenCompletionRacesWithContinuing) {
    MainThreadQueue queue;
    int calls = 0;
    constexpr int rounds = 300;
    // Each round lets the worker's completion fall before, during or after the registration;
    // either side must then post the callback, and not both. With 300 rounds adding 1 each, a lost
    // callback gives less than 300 and a doubled one more.
    for (int round = 0; round < rounds; ++round) {
        Task<int> task;
        std::thread worker([task]() mutable { task.complete(1); });
        // The round's task goes out of scope before the queue is pumped, so the queued callback
        // depends on the shared state outliving this handle.
        task.continueOnMainThread(queue, [&](const Task<int>& ended) { calls += ended.value(); });
        worker.join();
    }
    queue.runPending();
    EXPECT_EQ(calls, rounds);
}

// One way to end a task, with the status and error text its continuation should then see.
struct Ending {
    const char* name;
    std::function<void(Task<void>&)> end;
    TaskStatus status;
    const char* error;
};

class TaskEndingTest : public testing::TestWithParam<Ending> {};

TEST_P(TaskEndingTest, ContinuationSeesHowTheTaskEnded) {
    MainThreadQueue queue;
    Task<void> task;
    TaskStatus seenStatus = TaskStatus::Pending;
    // Starts as something no case expects, so an empty error proves that the callback ran and
    // wrote it.
    std::string seenError = "unset";
    auto continuation = task.continueOnMainThread(queue, [&](const Task<void>& ended) {
        seenStatus = ended.status();
        seenError = ended.error();
    });

    GetParam().end(task);
    queue.runPending();

    EXPECT_EQ(seenStatus, GetParam().status);
    EXPECT_EQ(seenError, GetParam().error);
    EXPECT_EQ(continuation.status(), TaskStatus::Completed)
        << "the continuation completes whatever it continued";
}

INSTANTIATE_TEST_SUITE_P(
    Endings, TaskEndingTest,
    testing::Values(Ending{"Completed", [](Task<void>& task) { task.complete(); }, TaskStatus::Completed, ""},
                    Ending{"Faulted", [](Task<void>& task) { task.fault("no network"); }, TaskStatus::Faulted,
                           "no network"},
                    Ending{"Cancelled", [](Task<void>& task) { task.cancel(); }, TaskStatus::Cancelled, ""}),
    [](const testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine::services
