/*
 * Checks a queue that carries work from any thread to the main one. Posting only stores the work;
 * runPending runs what was waiting when it was called, on the calling thread, and returns how many
 * items ran. The thread that pumps the queue also decides what isMainThread answers.
 */
#include "engine/services/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace engine::services {
namespace {

TEST(MainThreadQueueTest, WorkPostedFromOtherThreadsRunsOnlyInRunPendingOnTheMainThreadInOrder) {
    MainThreadQueue queue;
    const auto mainId = std::this_thread::get_id();
    constexpr int perProducer = 200;
    std::vector<int> ranA, ranB;
    // A plain bool is enough, as are the vectors: the posted work touches them only inside
    // runPending, after both producers have been joined.
    bool allOnMain = true;

    auto produce = [&](std::vector<int>& into) {
        // The counter is captured by value because the loop has moved on, and ended, by the time
        // the work runs.
        for (int i = 0; i < perProducer; ++i)
            queue.post([&, i] {
                into.push_back(i);
                allOnMain = allOnMain && std::this_thread::get_id() == mainId && queue.isMainThread();
            });
    };
    std::thread a(produce, std::ref(ranA));
    std::thread b(produce, std::ref(ranB));
    a.join();
    b.join();

    EXPECT_TRUE(ranA.empty() && ranB.empty()) << "posting must not run anything";
    EXPECT_EQ(queue.pendingCount(), 2u * perProducer);
    EXPECT_EQ(queue.runPending(), 2 * perProducer);
    EXPECT_TRUE(allOnMain);
    std::vector<int> expected(perProducer);
    for (int i = 0; i < perProducer; ++i)
        expected[i] = i;
    // Order is checked for each producer separately, since how the two threads interleave is left
    // to the scheduler.
    EXPECT_EQ(ranA, expected);
    EXPECT_EQ(ranB, expected);
    EXPECT_EQ(queue.runPending(), 0);
}

TEST(MainThreadQueueTest, WorkPostedWhileRunningWaitsForTheNextCall) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.post([&] {
        ran.push_back("first");
        queue.post([&] { ran.push_back("posted by first"); });
    });
    queue.post([&] { ran.push_back("second"); });

    EXPECT_EQ(queue.runPending(), 2);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    // Work posted by running work is held back, so an item that reposts itself cannot keep one
    // runPending call going forever.
    EXPECT_EQ(queue.pendingCount(), 1u);
    EXPECT_EQ(queue.runPending(), 1);
    EXPECT_EQ(ran.back(), "posted by first");
}

TEST(MainThreadQueueTest, TheFirstThreadToRunPendingBecomesTheMainThread) {
    MainThreadQueue queue;
    EXPECT_TRUE(queue.isMainThread()) << "the constructing thread is main until the queue is pumped";

    bool pumpingThreadIsMain = false;
    std::thread engine([&] {
        queue.runPending();
        pumpingThreadIsMain = queue.isMainThread();
    });
    engine.join();

    EXPECT_TRUE(pumpingThreadIsMain);
    EXPECT_FALSE(queue.isMainThread());
}

} // namespace
} // namespace engine::services
