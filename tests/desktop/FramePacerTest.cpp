#include "desktop/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using desktop::FramePacer;

struct PacerCase {
    const char* name;
    bool vsync;
    int refreshRate;
    int targetRate;
    double elapsed;
    double wait;
    bool paused = false;
};

class FramePacerTest : public ::testing::TestWithParam<PacerCase> {};

TEST_P(FramePacerTest, SleepsOnlyWhereVsyncDoesNotPaceToTheTarget) {
    const PacerCase& c = GetParam();
    EXPECT_NEAR(FramePacer(c.vsync, c.refreshRate).waitSeconds(0.0, c.elapsed, c.targetRate, c.paused),
                c.wait, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FramePacerTest,
    ::testing::Values(PacerCase{"VsyncAtTheTargetRate", true, 60, 60, 0.004, 0.0},
                      PacerCase{"VsyncOnASlowerDisplay", true, 30, 60, 0.004, 0.0},
                      PacerCase{"VsyncOnAFasterDisplayCaps", true, 144, 60, 0.004, 1.0 / 60 - 0.004},
                      PacerCase{"VsyncAtAnUnknownRateCaps", true, 0, 60, 0.004, 1.0 / 60 - 0.004},
                      PacerCase{"NoVsyncCaps", false, 60, 30, 0.010, 1.0 / 30 - 0.010},
                      PacerCase{"NoTargetFallsBackToSixty", false, 60, -1, 0.0, 1.0 / 60},
                      PacerCase{"ALateFrameDoesNotWait", false, 60, 60, 0.050, 0.0},
                      PacerCase{"PausedSleepsEvenWithVsync", true, 60, 60, 0.010, 1.0 / 20 - 0.010, true}),
    [](const ::testing::TestParamInfo<PacerCase>& info) { return std::string(info.param.name); });

// Frames that take 4 ms, after sleeps that each overrun by 1.2 ms (a busy machine): the frames
// still start one sixtieth of a second apart on average, since each wait aims at the schedule
// rather than at a full period after the overrun.
TEST(FramePacerScheduleTest, OverrunSleepsAreMadeUpAndTheRateHolds) {
    FramePacer pacer(false, 60);
    double start = 0.0;
    for (int frame = 0; frame < 120; ++frame) {
        double wait = pacer.waitSeconds(start, start + 0.004, 60);
        start += 0.004 + wait + 0.0012;
    }
    EXPECT_NEAR(start, 2.0, 0.002);

    // A frame far over its time starts the schedule again rather than rushing the next ones.
    double late = start + 0.2;
    EXPECT_EQ(pacer.waitSeconds(start, late, 60), 0.0);
    EXPECT_NEAR(pacer.waitSeconds(late, late + 0.004, 60), 1.0 / 60 - 0.004, 1e-9);
}

// A driver that accepts vsync but whose swaps come back at once: after a second of such frames the
// sleep paces them; swaps that do wait are left alone.
TEST(FramePacerScheduleTest, VsyncThatDoesNotWaitIsFoundOutAndTheSleepTakesOver) {
    FramePacer waiting(true, 60), notWaiting(true, 60);
    for (int frame = 0; frame < 60; ++frame) {
        waiting.frameInterval(1.0 / 60);
        notWaiting.frameInterval(0.005);
    }
    EXPECT_FALSE(waiting.capping(60));
    EXPECT_EQ(waiting.waitSeconds(0.0, 0.004, 60), 0.0);
    EXPECT_TRUE(notWaiting.capping(60));
    EXPECT_NEAR(notWaiting.waitSeconds(0.0, 0.004, 60), 1.0 / 60 - 0.004, 1e-9);
}

} // namespace
