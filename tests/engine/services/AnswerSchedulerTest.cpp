#include "engine/services/internal/AnswerScheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace engine::services::internal {
namespace {

using namespace std::chrono_literals;

// A worker that a loaded machine keeps waiting looks, to the loop, like an answer that takes long:
// the answers due by a frame's end must still all come before the next frame, in their order, and
// the ones due later must wait for a later frame's end even as the clock moves on.
TEST(AnswerSchedulerTest, AwaitedAnswersComeBetweenFramesHoweverSlowTheWorker) {
    std::atomic<double> time = 0.0;
    std::vector<int> answered; // written on the worker, read only between awaits
    AnswerScheduler answers([&time] { return time.load(); }, BackgroundWork::OwnThreads);
    answers.awaitDue();
    answers.after(0.01, [&answered] {
        std::this_thread::sleep_for(300ms);
        answered.push_back(1);
    });
    answers.after(0.01, [&answered] { answered.push_back(2); });
    answers.after(0.03, [&answered] { answered.push_back(3); });

    time = 1.0 / 60.0;
    answers.awaitDue();
    EXPECT_EQ(answered, (std::vector<int>{1, 2}));

    time = 2.0 / 60.0; // the next frame runs: the third answer is due but waits for its end
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(answered.size(), 2u);
    answers.awaitDue();
    EXPECT_EQ(answered, (std::vector<int>{1, 2, 3}));
}

} // namespace
} // namespace engine::services::internal
