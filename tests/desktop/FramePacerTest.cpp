#include "desktop/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using desktop::FramePacer;

struct PacingCase {
    const char* name;
    bool vsync;
    int refreshRate;
    int targetRate;
    double elapsed;
    double wait;
    bool paused = false;
};

class FramePacerTest : public ::testing::TestWithParam<PacingCase> {};

TEST_P(FramePacerTest, SleepsOnlyWhereVsyncDoesNotPaceToTheTarget) {
    const PacingCase& c = GetParam();
    EXPECT_NEAR(FramePacer(c.vsync, c.refreshRate).waitSeconds(c.elapsed, c.targetRate, c.paused), c.wait,
                1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FramePacerTest,
    ::testing::Values(PacingCase{"VsyncAtTheTargetRate", true, 60, 60, 0.004, 0.0},
                      PacingCase{"VsyncOnASlowerDisplay", true, 30, 60, 0.004, 0.0},
                      PacingCase{"VsyncOnAFasterDisplayCaps", true, 144, 60, 0.004, 1.0 / 60 - 0.004},
                      PacingCase{"VsyncAtAnUnknownRateCaps", true, 0, 60, 0.004, 1.0 / 60 - 0.004},
                      PacingCase{"NoVsyncCaps", false, 60, 30, 0.010, 1.0 / 30 - 0.010},
                      PacingCase{"NoTargetFallsBackToSixty", false, 60, -1, 0.0, 1.0 / 60},
                      PacingCase{"ALateFrameDoesNotWait", false, 60, 60, 0.050, 0.0},
                      PacingCase{"PausedSleepsEvenWithVsync", true, 60, 60, 0.010, 1.0 / 20 - 0.010, true}),
    [](const ::testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

} // namespace
