#include "web/PixelRatioGovernor.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

using web::PixelRatioGovernor;

constexpr double vsync = 1.0 / 60.0;

// A page on a 60 Hz screen whose frame costs `fixedMs` plus `perSquareMs` times the squared pixel
// ratio (pixels grow with its square); a frame that misses a vsync waits for the next one.
struct Screen {
    double fixedMs, perSquareMs;
    float deviceRatio;

    double interval(float ratio) const {
        const double cost = (fixedMs + perSquareMs * ratio * ratio) / 1000.0;
        return std::ceil(cost / vsync - 1e-9) * vsync;
    }
};

struct Change {
    double at;
    float ratio;
};

// The ratio's changes over `seconds` of frames.
std::vector<Change> play(const Screen& screen, double seconds) {
    PixelRatioGovernor governor(vsync, screen.deviceRatio);
    std::vector<Change> changes;
    float ratio = governor.ratio();
    for (double now = 0; now < seconds;) {
        now += screen.interval(ratio);
        const float next = governor.frame(screen.interval(ratio), screen.deviceRatio);
        if (next != ratio)
            changes.push_back({now, next});
        ratio = next;
    }
    return changes;
}

struct RatioCase {
    const char* name;
    Screen screen;
    float settled;
};

void PrintTo(const RatioCase& c, std::ostream* out) {
    *out << c.name;
}

class PixelRatioGovernorTest : public ::testing::TestWithParam<RatioCase> {};

// Three minutes of frames: the ratio ends at the highest rung that holds 60 frames per second (or
// the floor when none does), stays within the floor and the screen's budget, and once it has found
// that rung it tries the next one up only now and then, each failed try waiting longer than the last.
TEST_P(PixelRatioGovernorTest, SettlesAtTheHighestRatioThatHoldsTheRate) {
    const RatioCase& c = GetParam();
    const float ceiling = std::min(c.screen.deviceRatio, PixelRatioGovernor::budget);
    const std::vector<Change> changes = play(c.screen, 180);
    float last = ceiling;
    for (const Change& change : changes) {
        EXPECT_LE(change.ratio, ceiling) << "at " << change.at << " s";
        EXPECT_GE(change.ratio, std::min(PixelRatioGovernor::floor, ceiling)) << "at " << change.at << " s";
        last = change.ratio;
    }
    EXPECT_FLOAT_EQ(last, c.settled);
    double previousTry = 0, previousWait = 0, settledTime = 0, lastMinute = 0;
    for (size_t i = 0; i < changes.size(); ++i) {
        const float before = i == 0 ? ceiling : changes[i - 1].ratio;
        const bool failedRise =
            changes[i].ratio > before && i + 1 < changes.size() && changes[i + 1].ratio == before;
        if (failedRise && previousTry > 0) {
            const double wait = changes[i].at - previousTry;
            EXPECT_GE(wait, previousWait)
                << "the try at " << changes[i].at << " s came sooner after the last";
            previousWait = wait;
        }
        if (failedRise)
            previousTry = changes[i].at;
        const double until = i + 1 < changes.size() ? changes[i + 1].at : 180.0;
        const double from = std::max(changes[i].at, 120.0);
        if (until > from) {
            lastMinute += until - from;
            if (changes[i].ratio == c.settled)
                settledTime += until - from;
        }
    }
    if (changes.empty() || changes.front().at > 120)
        settledTime = lastMinute = 60;
    EXPECT_GE(settledTime / lastMinute, 0.9) << "of the last minute at the settled ratio";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PixelRatioGovernorTest,
    ::testing::Values(RatioCase{"AFastPhoneKeepsTheBudget", {4, 2, 3}, 2.0f},
                      RatioCase{"ASlowerOneDropsToTheShareThatFits", {4, 6, 3}, 1.25f},
                      RatioCase{"AModestMissClimbsBackToTheRungBelowIt", {2, 4.2f, 2}, 1.75f},
                      RatioCase{"AFixedCostOverTheRateKeepsTheFloor", {57, 40, 3}, 1.0f},
                      RatioCase{"AScreenOfOnePixelStaysThere", {57, 40, 1}, 1.0f},
                      RatioCase{"AScreenBelowTheFloorKeepsItsOwn", {57, 40, 0.8f}, 0.8f},
                      RatioCase{"AScreenBetweenRungsKeepsItsOwnRatio", {4, 2, 1.1f}, 1.1f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PixelRatioGovernorFramesTest, AStallIsNoMeasureButASlowFrameIs) {
    PixelRatioGovernor governor(vsync, 2);
    for (int frame = 0; frame < 100; ++frame) // a hidden tab now and then between good frames
        governor.frame(frame % 10 == 9 ? 5.0 : vsync, 2);
    EXPECT_FLOAT_EQ(governor.ratio(), 2);
    for (int frame = 0; frame < 10 && governor.ratio() == 2; ++frame) // three frames a second
        governor.frame(0.33, 2);
    EXPECT_FLOAT_EQ(governor.ratio(), 1);
}

TEST(PixelRatioGovernorFramesTest, ARiseThatMissesTheRateByALittleIsUndone) {
    PixelRatioGovernor governor(vsync, 2);
    for (int frame = 0; frame < 20 && governor.ratio() == 2; ++frame)
        governor.frame(0.1, 2);
    ASSERT_FLOAT_EQ(governor.ratio(), 1);
    for (int frame = 0; frame < 300 && governor.ratio() == 1; ++frame)
        governor.frame(vsync, 2);
    ASSERT_FLOAT_EQ(governor.ratio(), 1.25f);
    for (int frame = 0; frame < 60 && governor.ratio() == 1.25f; ++frame) // 53 frames a second there
        governor.frame(1.0 / 53, 2);
    EXPECT_FLOAT_EQ(governor.ratio(), 1);
}

TEST(PixelRatioGovernorFramesTest, AnotherScreenStartsAtItsBest) {
    PixelRatioGovernor governor(vsync, 3);
    EXPECT_FLOAT_EQ(governor.ratio(), 2);
    for (int frame = 0; frame < 20; ++frame)
        governor.frame(0.1, 3);
    EXPECT_FLOAT_EQ(governor.ratio(), 1);
    EXPECT_FLOAT_EQ(governor.frame(0.1, 1.5f), 1.5f);
    EXPECT_FLOAT_EQ(governor.frame(0.1, 0.0f), 1.0f) << "a screen that reports no ratio";
}

TEST(PixelRatioGovernorFramesTest, ARestartForgetsTheFramesBeforeIt) {
    PixelRatioGovernor governor(vsync, 2);
    for (int frame = 0; frame < 200; ++frame) {
        if (frame % 8 == 0) // a finger down now and then: the window of frames never fills
            governor.restart();
        governor.frame(0.05, 2);
    }
    EXPECT_FLOAT_EQ(governor.ratio(), 2);
}

} // namespace
