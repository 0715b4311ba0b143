/*
 * Casts rays and spheres against a row of walls and checks which object is hit, at what distance,
 * and in what order. The fixture places the walls on different layers with a trigger in front, so
 * one scene serves the tests of masks, range, ordering and triggers. Some tests add objects of
 * their own, away from the row or before it. The casts follow directly on the setup, with no
 * simulation step between.
 */
#include "support/PhysicsFixture.h"

namespace {

using engine::CastHit;
using engine::layerBit;

// Three walls across the x axis at 2, 4 and 6, on layers 0, 5 and 17, and a trigger at 1.
class CastTest : public testing_support::PhysicsFixture {
protected:
    // Sizes are full extents: a wall 0.2 thick at x = 2 has its near face at 1.9, and the others
    // follow at 3.9 and 5.9. The sensor's face at 0.9 comes first, so a cast that reported
    // triggers would return it instead of Near.
    void SetUp() override {
        wall("Near", {2.0f, 0.0f, 0.0f}, {0.2f, 2.0f, 2.0f});
        wall("Middle", {4.0f, 0.0f, 0.0f}, {0.2f, 2.0f, 2.0f}).layer = 5;
        wall("Far", {6.0f, 0.0f, 0.0f}, {0.2f, 2.0f, 2.0f}).layer = 17;
        wall("Sensor", {1.0f, 0.0f, 0.0f}, {0.2f, 2.0f, 2.0f}).find<engine::BoxCollider>()->setTrigger(true);
    }
    // Filled by the casts that return all hits. Each call replaces the previous contents.
    std::vector<CastHit> hits;
};

// The distance is compared only when a hit is expected.
struct RayCase {
    const char* name;
    engine::LayerMask mask;
    float maxDistance;
    const char* expected; // nullptr: no hit
    float distance;
};

class RayCastTest : public CastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayCastTest, TheClosestHitHonoursMaskAndDistance) {
    const RayCase& test = GetParam();
    // The direction has length 2 on purpose of the check: range and distance must still be in
    // world units, so Near is at 1.9 and not at 0.95.
    auto hit = physics().rayCast({0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, test.maxDistance, test.mask);
    if (!test.expected) {
        EXPECT_FALSE(hit.has_value());
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name, test.expected);
    EXPECT_EQ(&hit->collider->object(), hit->object);
    EXPECT_NEAR(hit->distance, test.distance, 1e-4f);
    EXPECT_NEAR(hit->point.x, test.distance, 1e-4f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
}

// The face of Near at 1.9 lies between the ranges 1.8 and 1.95. An infinite range needs care when
// an end point is computed, since a zero direction component times infinity is not a number.
INSTANTIATE_TEST_SUITE_P(Rays, RayCastTest,
                         ::testing::Values(RayCase{"EveryLayer", engine::allLayers, 100.0f, "Near", 1.9f},
                                           RayCase{"SkipsMaskedLayers", layerBit(5) | layerBit(17), 100.0f,
                                                   "Middle", 3.9f},
                                           RayCase{"OnlyLayer17", layerBit(17), 100.0f, "Far", 5.9f},
                                           RayCase{"TooShort", engine::allLayers, 1.8f, nullptr, 0.0f},
                                           RayCase{"JustLongEnough", engine::allLayers, 1.95f, "Near", 1.9f},
                                           RayCase{"NoLayer", 0u, 100.0f, nullptr, 0.0f},
                                           RayCase{"Unlimited", layerBit(17),
                                                   std::numeric_limits<float>::infinity(), "Far", 5.9f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CastTest, AllHitsComeNearestFirstWithoutTriggers) {
    int count = physics().rayCastAll({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, engine::allLayers, hits);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(hits[0].object->name, "Near");
    EXPECT_EQ(hits[1].object->name, "Middle");
    EXPECT_EQ(hits[2].object->name, "Far");
    EXPECT_NEAR(hits[2].distance, 5.9f, 1e-4f);

    // The inverted mask leaves out Middle alone. Two hits, not five, also show that the list was
    // emptied first.
    physics().rayCastAll({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, ~layerBit(5), hits);
    EXPECT_EQ(hits.size(), 2u);
}

TEST_F(CastTest, SphereCastsStopWhereTheSphereTouches) {
    // The distance is how far the centre travels: it stops one radius before the face, at 3.9 -
    // 0.5 = 3.4, while the point lies on the wall itself at 3.9.
    auto hit = physics().sphereCast({0.0f, 0.0f, 0.0f}, 0.5f, {1.0f, 0.0f, 0.0f}, 100.0f, layerBit(5));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name, "Middle");
    EXPECT_NEAR(hit->distance, 3.4f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 3.9f, 1e-3f);

    // Passing beside the walls' edges (they reach to y = 1) but within the radius still hits.
    auto grazing = physics().sphereCast({0.0f, 1.3f, 0.0f}, 0.5f, {1.0f, 0.0f, 0.0f}, 100.0f);
    ASSERT_TRUE(grazing.has_value());
    EXPECT_EQ(grazing->object->name, "Near");

    // The centre would meet the walls at 1.4, 3.4 and 5.4, so a range of 5 leaves out Far.
    EXPECT_EQ(
        physics().sphereCastAll({0.0f, 0.0f, 0.0f}, 0.5f, {1.0f, 0.0f, 0.0f}, 5.0f, engine::allLayers, hits),
        2);
    EXPECT_EQ(hits[1].object->name, "Middle");
}

TEST_F(CastTest, ACastHitsABodysColliderOnAChildAndReportsTheBody) {
    engine::SceneObject& character = object("Character", {0.0f, 5.0f, 0.0f});
    character.addComponent<engine::RigidBody>()->setKinematic(true);
    // The position is in world space despite the parent. The arm's sphere begins at z = 0.8, which
    // is 5.8 from the ray's start at -5.
    engine::SceneObject& arm = object("Arm", {0.0f, 5.0f, 1.0f}, &character);
    arm.addComponent<engine::SphereCollider>()->setRadius(0.2f);

    auto hit = physics().rayCast({0.0f, 5.0f, -5.0f}, {0.0f, 0.0f, 1.0f}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->object(), &arm);
    EXPECT_EQ(hit->object, &character);
    EXPECT_EQ(hit->body, character.find<engine::RigidBody>());
    EXPECT_NEAR(hit->distance, 5.8f, 1e-3f);
}

TEST_F(CastTest, DisabledCollidersAreNotHit) {
    engine::SceneObject& shield = wall("Shield", {0.5f, 0.0f, 0.0f}, {0.2f, 2.0f, 2.0f});
    ASSERT_EQ(physics().rayCast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f)->object, &shield);
    // The next cast must already pass through the shield, without a step in between.
    shield.find<engine::BoxCollider>()->setEnabled(false);
    EXPECT_EQ(physics().rayCast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f)->object->name, "Near");
}

} // namespace
