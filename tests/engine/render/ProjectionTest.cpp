/*
 * Checks the geometry of two components that place things in the world: which points a decal's box
 * covers, and where a line's points end up. Both depend on the pose of the object that holds the
 * component. The decal cases share one projector and vary only the tested point, while the line
 * test reads the same stored points first as world and then as local positions.
 */
#include "engine/Host.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/LineRenderer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using testing_support::TestWorld;

struct CoverCase {
    const char* name;
    glm::vec3 point;
    bool covered;
};

class DecalProjectorTest : public ::testing::TestWithParam<CoverCase> {};

// A 0.15 x 0.15 decal, 0.5 deep, at (0, 1, 0) projecting straight down (+z turned to -y).
TEST_P(DecalProjectorTest, CoversOnlyTheBoxInFrontOfIt) {
    TestWorld test;
    engine::SceneObject& object = test.world().createObject("Decal");
    object.pose.setLocalPosition({0.0f, 1.0f, 0.0f});
    object.pose.setLocalEulerDegrees({90.0f, 0.0f, 0.0f});
    auto* decal = object.addComponent<engine::DecalProjector>();
    // The width is centred on the projector and reaches 0.075 to each side, so 0.07 is covered and
    // 0.08 is not.
    decal->width = 0.15f;
    decal->height = 0.15f;
    // The depth runs forward only, from y 1 down to 0.5: 0.4 lies beyond it and 1.1 behind it.
    decal->depth = 0.5f;
    EXPECT_EQ(decal->covers(GetParam().point), GetParam().covered);
}

INSTANTIATE_TEST_SUITE_P(Points, DecalProjectorTest,
                         ::testing::Values(CoverCase{"JustBelow", {0.0f, 0.9f, 0.0f}, true},
                                           CoverCase{"AtTheEdgeOfTheWidth", {0.07f, 0.8f, 0.07f}, true},
                                           CoverCase{"OutsideTheWidth", {0.08f, 0.8f, 0.0f}, false},
                                           CoverCase{"BeyondTheDepth", {0.0f, 0.4f, 0.0f}, false},
                                           CoverCase{"BehindTheProjector", {0.0f, 1.1f, 0.0f}, false}),
                         [](const auto& info) { return info.param.name; });

TEST(LineRendererTest, PointsGrowAsTheyAreSetAndLocalPointsFollowTheObject) {
    TestWorld test;
    engine::SceneObject& object = test.world().createObject("Web");
    object.pose.setLocalPosition({1.0f, 0.0f, 0.0f});
    auto* line = object.addComponent<engine::LineRenderer>();
    // Setting index 1 of an empty line makes room for index 0 as well.
    line->setPoint(1, {0.0f, 2.0f, 0.0f});
    ASSERT_EQ(line->points.size(), 2u);
    line->setPoint(0, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(line->worldPoint(1), glm::vec3(0.0f, 2.0f, 0.0f));
    line->useWorldSpace = false;
    // The stored point is unchanged; the object's offset is added on reading, (0, 2, 0) + (1, 0,
    // 0).
    EXPECT_EQ(line->worldPoint(1), glm::vec3(1.0f, 2.0f, 0.0f));
}

} // namespace
