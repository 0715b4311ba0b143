/*
 * Probes mesh colliders with rays cast straight down and with bodies left to settle. The cases
 * follow a shared mesh whose vertices are edited in place, a mesh and scale taken from the
 * collider's own object, a mesh under a dynamic body, and meshes that give a ray nothing to hit.
 */
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshGenerators.h"
#include "support/PhysicsFixture.h"

namespace {

using engine::MeshCollider;

class MeshColliderTest : public testing_support::PhysicsFixture {
protected:
    // A miss gives -1000. A ray from y 2 ends at y -98, so no hit in these tests can be mistaken
    // for one.
    float heightBelow(glm::vec3 from) {
        auto hit = physics().rayCast(from, {0.0f, -1.0f, 0.0f}, 100.0f);
        return hit ? hit->point.y : -1000.0f;
    }
};

TEST_F(MeshColliderTest, AStaticMeshFollowsItsGeometryNotices) {
    auto mesh = std::make_shared<engine::Mesh>(engine::meshes::plane());
    object("Ground", {0.0f, 0.0f, 0.0f}).addComponent<MeshCollider>()->setSharedMesh(mesh);
    EXPECT_NEAR(heightBelow({1.0f, 2.0f, 1.0f}), 0.0f, 1e-4f);

    for (glm::vec3& vertex : mesh->vertices)
        vertex.y -= 0.5f;
    EXPECT_NEAR(heightBelow({1.0f, 2.0f, 1.0f}), 0.0f, 1e-4f) << "no notice, no rebuild";
    mesh->notifyGeometryChanged();
    steps(1);
    EXPECT_NEAR(heightBelow({1.0f, 2.0f, 1.0f}), -0.5f, 1e-4f);

    engine::RigidBody& ball = this->ball("Ball", {1.0f, 1.0f, 1.0f}, 0.2f);
    ball.setUsesGravity(true);
    steps(100);
    // The surface now lies at -0.5 and the ball's radius is 0.2, so its centre rests at -0.3.
    EXPECT_NEAR(ball.object().pose.position().y, -0.3f, 0.02f) << "it rests on the moved surface";
}

TEST_F(MeshColliderTest, ItTakesTheMeshOfItsObjectsFilterAndItsScale) {
    engine::SceneObject& ground = object("Ground", {0.0f, 0.0f, 0.0f});
    ground.pose.setLocalScale({2.0f, 1.0f, 2.0f});
    ground.addComponent<engine::MeshFilter>()->setSharedMesh(engine::meshes::named("plane"));
    ground.addComponent<MeshCollider>();
    EXPECT_NEAR(heightBelow({8.0f, 2.0f, -8.0f}), 0.0f, 1e-4f) << "the 10 m plane scaled to 20 m";
    // The scaled plane ends at x 10, so 12 misses, while the hit at 8 above needs the scale:
    // unscaled, the plane ends at 5.
    EXPECT_EQ(heightBelow({12.0f, 2.0f, 0.0f}), -1000.0f);
}

// Bullet moves only convex shapes: a mesh on a dynamic body collides as its hull.
TEST_F(MeshColliderTest, OnADynamicBodyTheMeshCollidesAsItsHull) {
    wall("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    engine::SceneObject& crate = object("Crate", {0.0f, 1.0f, 0.0f});
    crate.addComponent<MeshCollider>()->setSharedMesh(engine::meshes::named("box"));
    crate.addComponent<engine::RigidBody>();
    steps(100);
    EXPECT_NEAR(crate.pose.position().y, 0.5f, 0.03f);
}

TEST_F(MeshColliderTest, AMeshWithoutTrianglesTouchesNothing) {
    auto empty = std::make_shared<engine::Mesh>();
    object("Nothing", {0.0f, 0.0f, 0.0f}).addComponent<MeshCollider>()->setSharedMesh(empty);
    auto broken = std::make_shared<engine::Mesh>(engine::meshes::plane());
    broken->triangles = {0, 1, 99};
    object("Broken", {0.0f, 0.0f, 0.0f}).addComponent<MeshCollider>()->setSharedMesh(broken);
    // Both objects stand at the origin, so one ray checks both: a hit on either would give another
    // height.
    EXPECT_EQ(heightBelow({1.0f, 2.0f, 1.0f}), -1000.0f);
}

} // namespace
