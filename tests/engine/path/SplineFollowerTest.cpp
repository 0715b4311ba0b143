/*
 * Checks that a follower moves along a spline path at its set speed, in world space, and that a
 * path's length and points agree with its control points. The fixture builds a path and a follower
 * in a small world, and the tests advance that world by time and compare distance and position. A
 * path is given its points first and is then rebuilt, before its length is read or anything
 * follows it.
 */
#include "engine/path/SplineFollower.h"
#include "engine/Host.h"
#include "engine/path/SplinePath.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::SplineFollower;
using engine::SplinePath;
using testing_support::TestWorld;

class SplineFollowerTest : public ::testing::Test {
protected:
    // A straight 4 m path along +x at height 1, under an object moved 2 m along z.
    SplineFollowerTest() {
        engine::SceneObject& pathObject = test_.world().createObject("Path");
        pathObject.pose.setLocalPosition({0.0f, 0.0f, 2.0f});
        path_ = pathObject.addComponent<SplinePath>();
        path_->points = {{0.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 0.0f}, {4.0f, 1.0f, 0.0f}};
        path_->rebuild();
        follower_ = test_.world().createObject("Walker").addComponent<SplineFollower>();
        follower_->path = path_;
        follower_->followSpeed = 2.0f;
    }

    glm::vec3 position() const { return follower_->object().pose.position(); }

    // Declared before the two pointers, which refer to components in this world and are set by the
    // constructor.
    TestWorld test_;
    SplinePath* path_ = nullptr;
    SplineFollower* follower_ = nullptr;
};

// One step and then a second at 2 m/s give 2 + 2/60, about 2.033 m. The tolerance of 0.02 is less
// than one step's 0.033, so a step too few is caught. The z of 2 comes from the path's object, not
// from its points.
TEST_F(SplineFollowerTest, MovesAtItsSpeedAlongThePathInWorldSpaceFacingItsWay) {
    EXPECT_NEAR(path_->length(), 4.0f, 1e-3f);
    test_.step();
    test_.stepSeconds(1.0f);
    EXPECT_NEAR(position().x, 2.0f + 2.0f / 60.0f, 0.02f);
    EXPECT_NEAR(position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(position().z, 2.0f, 1e-4f);
    glm::vec3 forward = follower_->object().pose.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(forward.x, 1.0f, 1e-3f);
}

TEST_F(SplineFollowerTest, WrapsAtTheEndWhenLoopingAndStaysThereOtherwise) {
    // 2.5 s at 2 m/s is 5 m on a 4 m path, so the looping follower is about 1 m in. Another 3 s
    // without looping would pass the end, and it stops at 4.
    test_.stepSeconds(2.5f);
    EXPECT_LT(follower_->distance(), 1.5f) << "a looping follower starts over";
    follower_->loop = false;
    test_.stepSeconds(3.0f);
    EXPECT_NEAR(follower_->distance(), 4.0f, 1e-4f);
    EXPECT_NEAR(position().x, 4.0f, 1e-3f);
}

TEST_F(SplineFollowerTest, SpeedZeroHoldsItAndRestartTakesItBackToTheStart) {
    test_.stepSeconds(1.0f);
    follower_->followSpeed = 0.0f;
    glm::vec3 held = position();
    test_.stepSeconds(1.0f);
    EXPECT_EQ(position(), held);
    // No step runs between this call and the checks, so restart() itself must move the object.
    follower_->restart();
    EXPECT_EQ(follower_->distance(), 0.0f);
    EXPECT_NEAR(position().x, 0.0f, 1e-4f);
}

TEST(SplinePathTest, ACurvedPathPassesThroughEveryPointAndAClosedOneReturnsToTheFirst) {
    TestWorld test;
    auto* path = test.world().createObject("Loop").addComponent<SplinePath>();
    path->points = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 2.0f}, {-1.0f, 0.0f, 1.0f}};
    path->closed = true;
    path->rebuild();
    // The four chords are each the square root of 2 long, about 5.66 in total; the factor lowers
    // the bound to about 5.60.
    EXPECT_GT(path->length(), 4.0f * std::sqrt(2.0f) * 0.99f)
        << "a curve through the points is no shorter than the chords";
    EXPECT_NEAR(glm::distance(path->pointAt(path->length()), glm::vec3(0.0f)), 0.0f, 1e-4f);
    bool passedThird = false;
    // With samples 0.01 apart, one falls within 0.005 along the curve of where it meets the point,
    // well inside the 0.01 radius.
    for (float d = 0.0f; d <= path->length(); d += 0.01f)
        passedThird = passedThird || glm::distance(path->pointAt(d), glm::vec3(0.0f, 0.0f, 2.0f)) < 0.01f;
    EXPECT_TRUE(passedThird);
}

} // namespace
