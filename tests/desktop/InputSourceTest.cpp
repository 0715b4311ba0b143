/*
 * Plays presses, moves and releases into the input source and checks the touches it hands out per
 * frame. Each frameTouches() call stands for one frame and moves the contacts on, so the number
 * and order of these calls matter as much as the events. Some tests pass the touches on to
 * engine::Input to check what a game would see as its pointer.
 */
#include "desktop/InputSource.h"

#include <gtest/gtest.h>

namespace {

using desktop::InputSource;
using engine::TouchPhase;

std::vector<TouchPhase> phases(const std::vector<engine::Touch>& touches) {
    std::vector<TouchPhase> found;
    for (const auto& touch : touches)
        found.push_back(touch.phase);
    return found;
}

TEST(InputSourceTest, AContactRunsThroughItsPhasesOneFrameEach) {
    InputSource source;
    engine::Input input;
    source.press(0, {10, 20});
    input.setTouches(source.frameTouches());
    EXPECT_TRUE(input.pointerPressed());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(10, 20));

    EXPECT_EQ(phases(source.frameTouches()), std::vector{TouchPhase::Stationary});
    source.move(0, {10, 20}); // no distance: still stationary
    EXPECT_EQ(phases(source.frameTouches()), std::vector{TouchPhase::Stationary});
    source.move(0, {30, 40});
    // Kept in a variable because a second call would be the next frame, with another phase.
    auto moved = source.frameTouches();
    EXPECT_EQ(phases(moved), std::vector{TouchPhase::Moved});
    EXPECT_EQ(moved[0].position, glm::vec2(30, 40));

    source.release(0, {35, 45});
    input.setTouches(source.frameTouches());
    EXPECT_TRUE(input.pointerReleased());
    // The release carries its own position, which replaces the last moved one of (30, 40).
    EXPECT_EQ(input.pointerPosition(), glm::vec2(35, 45));
    EXPECT_TRUE(source.frameTouches().empty());
}

TEST(InputSourceTest, ATapBetweenTwoFramesIsNotLost) {
    InputSource source;
    engine::Input input;
    source.press(0, {5, 5});
    source.release(0, {6, 6});
    // Both events came before this frame, so the press is reported now and the release is held for
    // the next frame.
    input.setTouches(source.frameTouches());
    EXPECT_TRUE(input.pointerPressed());
    input.setTouches(source.frameTouches());
    EXPECT_TRUE(input.pointerReleased());
    EXPECT_TRUE(source.frameTouches().empty());
}

TEST(InputSourceTest, MovesAndReleasesOfContactsThatAreNotDownAreIgnored) {
    InputSource source;
    source.move(0, {1, 1});
    source.release(3, {1, 1});
    EXPECT_TRUE(source.frameTouches().empty());
}

TEST(InputSourceTest, FingersKeepTheirIdsAndTheOldestIsPrimary) {
    InputSource source;
    source.press(7, {1, 1});
    // Lets finger 7 pass its first frame, so that it is stationary when finger 2 begins. The order
    // follows the presses, not the ids.
    source.frameTouches();
    source.press(2, {2, 2});
    auto both = source.frameTouches();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].fingerId, 7);
    EXPECT_EQ(both[1].fingerId, 2);
    EXPECT_EQ(phases(both), (std::vector{TouchPhase::Stationary, TouchPhase::Began}));

    source.release(7, {1, 1});
    // This frame still carries the end of finger 7; only the one after it has finger 2 alone.
    source.frameTouches();
    auto left = source.frameTouches();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].fingerId, 2);
}

TEST(InputSourceTest, LosingFocusCancelsEveryContact) {
    InputSource source;
    engine::Input input;
    source.press(0, {1, 1});
    source.press(4, {2, 2});
    input.setTouches(source.frameTouches());
    source.cancelAll();
    input.setTouches(source.frameTouches());
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Cancelled);
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Cancelled);
    // Cancelled is reported for one frame, then the contacts are gone.
    EXPECT_TRUE(source.frameTouches().empty());
}

} // namespace
