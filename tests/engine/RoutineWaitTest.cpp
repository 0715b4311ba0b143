/*
 * Checks in which frame, and on which thread, a suspended routine picks up again. Each test starts
 * one of Waiter's coroutines, advances a world by whole frames and then reads what the coroutine
 * noted after its co_await. The waits covered are real seconds, scaled game seconds, and a Task
 * that is completed late or from a second thread.
 */
#include "engine/Host.h"
#include "engine/SceneObject.h"
#include "engine/services/Task.h"
#include "support/CaseNames.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using engine::Routine;
using engine::services::Task;
using testing_support::TestWorld;

// Waits once and notes when, and on which thread, it resumed.
class Waiter : public engine::Component {
public:
    // Stays -1 until a wait has ended, so the tests read -1 as "still suspended or stopped".
    long resumedFrame = -1;
    bool resumedOnMainThread = false;
    int answer = 0;

    Routine waitReal(float seconds) {
        co_await Routine::realSeconds(seconds);
        noteResume();
    }
    Routine waitGame(float seconds) {
        co_await Routine::seconds(seconds);
        noteResume();
    }
    // The task comes by value: copies share one result, so completing the test's copy ends the
    // wait on this one.
    Routine waitAnswer(Task<int> task) {
        co_await Routine::answer(task);
        answer = task.value();
        noteResume();
    }

private:
    void noteResume() {
        resumedFrame = world().time().frameCount();
        resumedOnMainThread = world().mainThread().isMainThread();
    }
};

class RoutineWaitTest : public ::testing::Test {
protected:
    TestWorld test;
    // Declared after `test` because its initializer already needs the world.
    Waiter& waiter = *test.world().createObject("Waiter").addComponent<Waiter>();
};

struct RealWaitCase {
    float timeScale;
    bool waitsRealTime;
    long resumeFrame; // -1: never within 60 frames
};

class RealTimeWaitTest : public RoutineWaitTest, public ::testing::WithParamInterface<RealWaitCase> {};

// 0.25 s at 60 frames per second is due in frame 15, whatever the time scale does to game time.
TEST_P(RealTimeWaitTest, RealWaitsIgnoreTheTimeScaleAndGameWaitsFollowIt) {
    const RealWaitCase c = GetParam();
    test.world().time().setTimeScale(c.timeScale);
    waiter.startRoutine(c.waitsRealTime ? waiter.waitReal(0.25f) : waiter.waitGame(0.25f));
    test.step(60);
    EXPECT_EQ(waiter.resumedFrame, c.resumeFrame);
}

// At scale 4 a frame adds 4/60 s of game time, so 0.25 s takes 3.75 frames and is due in frame 4.
// At scale 0 game time stands still and the wait never ends.
INSTANTIATE_TEST_SUITE_P(Scales, RealTimeWaitTest,
                         ::testing::Values(RealWaitCase{1.0f, true, 15}, RealWaitCase{0.0f, true, 15},
                                           RealWaitCase{4.0f, true, 15}, RealWaitCase{0.0f, false, -1},
                                           RealWaitCase{4.0f, false, 4}),
                         [](const auto& info) {
                             return std::string(info.param.waitsRealTime ? "Real" : "Game") + "WaitAtScale" +
                                    testing_support::nameOf(info.param.timeScale);
                         });

TEST_F(RoutineWaitTest, AnAnswerNeverGivenLeavesFramesRunningUntilTheObjectGoes) {
    Task<int> never;
    waiter.startRoutine(waiter.waitAnswer(never));
    test.step(30);
    EXPECT_EQ(test.world().time().frameCount(), 30);
    EXPECT_EQ(waiter.resumedFrame, -1);
    // Deactivating ends the routine for good, so neither the late answer nor the new activation
    // finds anything to resume.
    waiter.object().setActive(false);
    never.complete(1);
    waiter.object().setActive(true);
    test.step(3);
    EXPECT_EQ(waiter.resumedFrame, -1) << "a deactivated object's routine never resumes";
}

TEST(RoutineWaitThreadsTest, AnAnswerEndedOnAnotherThreadResumesOnTheMainThreadInTheNextFrame) {
    TestWorld test;
    Waiter& waiter = *test.world().createObject("Waiter").addComponent<Waiter>();
    Task<int> answer;
    waiter.startRoutine(waiter.waitAnswer(answer));
    test.step(5);
    // Joining before the next step makes sure the answer is in place when frame 6 begins, and that
    // the check below runs after completion.
    std::thread([answer]() mutable { answer.complete(42); }).join();
    EXPECT_EQ(waiter.resumedFrame, -1) << "nothing resumes outside a frame";
    test.step();
    EXPECT_EQ(waiter.resumedFrame, 6);
    EXPECT_TRUE(waiter.resumedOnMainThread);
    EXPECT_EQ(waiter.answer, 42);
}

} // namespace
