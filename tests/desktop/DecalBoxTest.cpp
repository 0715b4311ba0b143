/*
 * Checks DecalBox against the DecalProjector it is built from. Points map to box coordinates, with
 * 0.5, 0.5 on the axis and depth growing from 0 at the projector, and bounds are tested for
 * whether they may reach into the box. The tests build their boxes from the projector that the
 * fixture sets up.
 */
#include "desktop/DecalBox.h"
#include "engine/render/DecalProjector.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using desktop::DecalBox;

// A 0.4 x 0.4 decal 0.5 deep, placed in front of a wall at z = 3 and projected into it along +z,
// as a hit on the wall places it; its object hangs under a scaled parent, which must not stretch it.
class DecalBoxTest : public ::testing::Test {
protected:
    DecalBoxTest() {
        auto& wall = test.world().createObject("Wall");
        wall.pose.setLocalScale({4.0f, 2.0f, 0.2f});
        auto& mark = test.world().createObject("Mark", &wall);
        mark.pose.setPosition({1.0f, 1.5f, 2.75f});
        mark.pose.setRotation(glm::quat(glm::radians(glm::vec3(0.0f, 0.0f, 30.0f))));
        projector = mark.addComponent<engine::DecalProjector>();
        projector->width = 0.4f;
        projector->height = 0.4f;
        projector->depth = 0.5f;
    }

    testing_support::TestWorld test;
    engine::DecalProjector* projector = nullptr;
};

TEST_F(DecalBoxTest, BoxCoordinatesRunAcrossTheBoxAndAgreeWithTheProjector) {
    const DecalBox box(*projector);
    const glm::vec3 onTheWall{1.0f, 1.5f, 3.0f};
    // Depth runs from z 2.75 to 3.25, so the wall gives (3 - 2.75) / 0.5 = 0.5.
    EXPECT_NEAR(glm::distance(box.boxCoordinates(onTheWall), glm::vec3(0.5f, 0.5f, 0.5f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(box.boxCoordinates({1.0f, 1.5f, 2.75f}), glm::vec3(0.5f, 0.5f, 0.0f)), 0.0f,
                1e-5f);
    EXPECT_NEAR(glm::dot(box.direction(), glm::vec3(0, 0, 1)), 1.0f, 1e-5f);

    // The 30 degree turn counts here: {1.25, 1.5, 3.0} is 0.25 off the axis, and 0.25 * cos 30 =
    // 0.217 exceeds the half width of 0.2, so it is outside.
    const glm::vec3 points[] = {onTheWall,           {1.15f, 1.5f, 3.0f}, {1.0f, 1.7f, 3.0f},
                                {1.0f, 1.5f, 3.3f},  {1.0f, 1.5f, 2.7f},  {0.81f, 1.5f, 3.0f},
                                {1.25f, 1.5f, 3.0f}, {1.1f, 1.6f, 3.2f}};
    for (const glm::vec3& point : points)
        EXPECT_EQ(box.contains(point), projector->covers(point))
            << point.x << " " << point.y << " " << point.z;
    EXPECT_FALSE(box.contains({1.0f, 1.5f, 3.3f})) << "beyond the box's depth";
}

TEST_F(DecalBoxTest, OnlySurfacesReachingIntoTheBoxAreDrawnAgain) {
    const DecalBox box(*projector);
    EXPECT_TRUE(box.mayTouch({{0.0f, 4.0f, 3.1f}, {7.0f, 5.0f, 0.1f}})) << "the wall";
    // A yes need not mean a true overlap: measured along the turned sides, this centre is up to
    // 0.273 off the axis, past the half width of 0.2.
    EXPECT_TRUE(box.mayTouch({{1.2f, 1.3f, 3.0f}, {0.05f, 0.05f, 0.05f}})) << "a pebble in the box's corner";
    EXPECT_FALSE(box.mayTouch({{0.0f, -1.0f, 0.0f}, {6.0f, 0.1f, 6.0f}})) << "the floor far below";
    EXPECT_FALSE(box.mayTouch({{1.0f, 1.5f, 4.0f}, {0.2f, 0.2f, 0.2f}})) << "behind the wall";
}

} // namespace
