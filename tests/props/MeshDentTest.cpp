/*
 * Strikes small test meshes with hand-built contacts or direct calls and compares the moved
 * vertices with worked-out values. The usual mesh is a row of points 0.1 apart, so an index gives
 * the distance from the dent, and the expected move is amount × (1 − distance / radius). Two
 * components dent their own mesh when struck, while a third sits on the striker and passes the
 * push to the struck object's deformablemesh. Where there is a mesh, it is put in place before the
 * component's first frame.
 */
#include "app/GameTypes.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "props/MeshDeformer.h"
#include "props/deformablemesh.h"
#include "props/demomeshdeformer.h"
#include "props/meshdeform.h"
#include "support/CaseNames.h"
#include "support/TestWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using engine::Contact;
using engine::SceneObject;

// Vertices along the x axis at 0, 0.1, ..., 1.0 (object-local).
std::shared_ptr<engine::Mesh> line() {
    auto mesh = std::make_shared<engine::Mesh>();
    for (int i = 0; i <= 10; ++i)
        mesh->vertices.push_back({0.1f * static_cast<float>(i), 0.0f, 0.0f});
    mesh->recalculateBounds();
    return mesh;
}

// Every point gets the same normal and impulse, and the total is the impulse times the number of
// points: (0, -0.5, 0) on two points makes (0, -1, 0). The contact keeps a pointer to `other`,
// which must outlive it.
Contact contactWith(SceneObject& other, std::vector<glm::vec3> points, glm::vec3 normal,
                    glm::vec3 impulse = {}) {
    Contact contact;
    contact.other = &other;
    for (const glm::vec3& point : points)
        contact.points[static_cast<size_t>(contact.pointCount++)] = {point, normal, impulse, 0.0f};
    contact.impulse = impulse * static_cast<float>(points.size());
    return contact;
}

class MeshDentTest : public ::testing::Test {
protected:
    MeshDentTest() { app::registerGameTypes(); }

    // A prop with the line mesh, turned and scaled as given, carrying component T.
    template <class T>
    T& prop(glm::quat rotation = glm::quat(1, 0, 0, 0), glm::vec3 scale = glm::vec3(1.0f)) {
        SceneObject& made = world.createObject("Prop");
        made.pose.setLocalRotation(rotation);
        made.pose.setLocalScale(scale);
        // The mesh goes on before the component, and the frame that follows lets the component
        // start up with it. line() builds a new mesh each time, so two props in one test do not
        // dent each other's vertices.
        made.addComponent<engine::MeshFilter>()->setSharedMesh(line());
        T* component = made.addComponent<T>();
        test.step();
        return *component;
    }
    static const std::vector<glm::vec3>& vertices(engine::Component& prop) {
        return prop.object().find<engine::MeshFilter>()->sharedMesh->vertices;
    }

    // Members are built in the order they are declared: world refers into test, and bullet is
    // created in world, so these three lines cannot be swapped.
    testing_support::TestWorld test;
    engine::Host& world = test.world();
    SceneObject& bullet = world.createObject("Bullet");
};

// With radius 0.5 and strength 0.3, a dent at x = 0 moves x = 0.1 by 0.3 × 0.8; x = 0.5 lies on
// the radius and stays.
TEST_F(MeshDentTest, BulletsDentWithALinearFalloffThatEndsJustInsideTheRadius) {
    auto& deform = prop<game::meshdeform>();
    bullet.tag = "bullets";
    engine::LogCapture log;
    deform.onContactBegin(contactWith(bullet, {{0.0f, 0.0f, 0.0f}}, {0.0f, 1.0f, 0.0f}));
    const auto& moved = vertices(deform);
    EXPECT_FLOAT_EQ(moved[0].y, 0.3f);
    EXPECT_FLOAT_EQ(moved[1].y, 0.3f * 0.8f);
    EXPECT_FLOAT_EQ(moved[4].y, 0.3f * 0.2f);
    EXPECT_EQ(moved[5].y, 0.0f) << "a vertex at exactly the radius is not moved";
    EXPECT_EQ(log.count("mesh2"), 1);
    EXPECT_EQ(log.count("mesh"), 2) << "\"mesh\" once per contact, and inside \"mesh2\"";

    SceneObject& stone = world.createObject("Stone");
    deform.onContactBegin(contactWith(stone, {{0.0f, 0.0f, 0.0f}}, {0.0f, 1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(vertices(deform)[0].y, 0.3f) << "only bullets dent";
}

// meshdeform writes back once after all points, MeshDeformer after each; both end at the sum.
TEST_F(MeshDentTest, SeveralContactPointsEachDentAndTheNormalIsAddedInLocalAxes) {
    glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    auto& once = prop<game::meshdeform>(quarterTurn);
    auto& each = prop<game::MeshDeformer>(quarterTurn);
    bullet.tag = "bullets";
    // The line now runs along world y; world points at local x = 0 and x = 1.
    std::vector<glm::vec3> points = {{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    std::uint64_t before = each.mesh->geometryVersion();
    once.onContactBegin(contactWith(bullet, points, {0.0f, 0.0f, 1.0f}));
    each.onContactBegin(contactWith(bullet, points, {0.0f, 0.0f, 1.0f}));
    for (auto* deformed : {static_cast<engine::Component*>(&once), static_cast<engine::Component*>(&each)}) {
        const auto& moved = vertices(*deformed);
        EXPECT_GT(moved[0].z, 0.0f) << "a world z normal pushes along local z";
        EXPECT_GT(moved[10].z, 0.0f);
        EXPECT_EQ(moved[5].z, 0.0f);
    }
    EXPECT_FLOAT_EQ(vertices(once)[0].z, 0.3f);
    EXPECT_FLOAT_EQ(vertices(each)[0].z, 0.15f);
    EXPECT_EQ(each.mesh->geometryVersion(), before + 2) << "written back once per point";
    EXPECT_FLOAT_EQ(each.mesh->bounds.max().z, 0.15f) << "and its bounds follow";
}

TEST_F(MeshDentTest, AMeshDeformerWithoutAMeshFilterIgnoresContacts) {
    SceneObject& bare = world.createObject("Bare");
    auto* deformer = bare.addComponent<game::MeshDeformer>();
    test.step();
    engine::LogCapture log;
    deformer->onContactBegin(contactWith(bullet, {{0.0f, 0.0f, 0.0f}}, {0.0f, 1.0f, 0.0f}));
    EXPECT_FALSE(log.contains("Collision"));
}

struct ImpulseCase {
    glm::vec3 impulse; // on the first point; the total is twice it
    bool dents;
    float amount;
    float radius;
};

class ImpulseDentTest : public MeshDentTest, public ::testing::WithParamInterface<ImpulseCase> {};

// The struck line runs along x; the striker pushes along −y, so the dent moves vertices along +y.
TEST_P(ImpulseDentTest, TheImpulseSetsTheAmountAndRadiusFromTheFirstPoint) {
    auto& struck = prop<game::deformablemesh>();
    auto* striker = bullet.addComponent<game::demomeshdeformer>();
    test.step();
    ASSERT_TRUE(struck._mesh && struck._mesh->dynamic());
    // The contact is seen from the striker, so `other` is the struck object. The second point sits
    // on the last vertex, which would move if more than the first point were used.
    Contact contact =
        contactWith(struck.object(), {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}, {0, 1, 0}, GetParam().impulse);
    contact.impulse = GetParam().impulse * 2.0f;
    striker->onContactBegin(contact);
    const auto& moved = struck._mesh->vertices;
    if (!GetParam().dents) {
        EXPECT_EQ(moved, line()->vertices);
        return;
    }
    EXPECT_FLOAT_EQ(moved[0].y, GetParam().amount);
    EXPECT_EQ(moved[10].y, 0.0f) << "the first contact point only";
    // Index of the first vertex at or beyond the radius: 0.251 / 0.1 rounds up to 3, so x = 0.3
    // stays and x = 0.2 moves; 0.45 gives 5. The small subtraction keeps rounding error from
    // lifting a whole quotient to the next index.
    int outside = static_cast<int>(std::ceil(GetParam().radius / 0.1f - 1e-4f));
    EXPECT_EQ(moved[static_cast<size_t>(outside)].y, 0.0f);
    EXPECT_GT(moved[static_cast<size_t>(outside - 1)].y, 0.0f);
}

// The expected values fit an amount of total / 200 and a radius of 0.25 + total / 1000: a total of
// 1 gives 0.005 and 0.251, a total of 200 gives 1.0 and 0.45.
INSTANTIATE_TEST_SUITE_P(
    Impulses, ImpulseDentTest,
    ::testing::Values(ImpulseCase{{0.0f, -0.4f, 0.0f}, false, 0.0f, 0.0f},    // total 0.8 < 1
                      ImpulseCase{{0.0f, -0.5f, 0.0f}, true, 0.005f, 0.251f}, // total exactly 1
                      ImpulseCase{{0.0f, -100.0f, 0.0f}, true, 1.0f, 0.45f}),
    [](const auto& info) { return "Push" + testing_support::nameOf(-info.param.impulse.y); });

TEST_F(MeshDentTest, ADeformableMeshTurnsTheDirectionAndPointIntoItsScaledTurnedFrame) {
    glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    auto& struck = prop<game::deformablemesh>(quarterTurn, glm::vec3(2.0f));
    // Local x = 0.5 sits at world y = 1; a world −x push is local +y after the quarter turn back.
    struck.Deform({0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 0.2f, 0.25f);
    const auto& moved = struck._mesh->vertices;
    EXPECT_FLOAT_EQ(moved[5].y, 0.2f);
    // Amount and radius count in local units, unscaled: vertex 4 is 0.1 away locally, 0.2 in the
    // world, and moves 0.2 × 0.6 = 0.12. Vertex 2 is 0.3 away, beyond the radius.
    EXPECT_FLOAT_EQ(moved[4].y, 0.2f * (1.0f - 0.1f / 0.25f));
    EXPECT_EQ(moved[2].y, 0.0f);
    EXPECT_EQ(struck._mesh->bounds.max().y, 0.0f) << "bounds stay as they were";
    // A zero vector has no direction to normalise, so the call must leave the earlier dent at 0.2.
    struck.Deform({0.0f, 1.0f, 0.0f}, glm::vec3(0.0f), 0.2f, 0.25f);
    EXPECT_FLOAT_EQ(struck._mesh->vertices[5].y, 0.2f) << "no direction, no dent";
}

// A flat 2 x 2 sheet in x-z facing up, 21 vertices a side.
std::shared_ptr<engine::Mesh> sheet() {
    auto mesh = std::make_shared<engine::Mesh>();
    const int side = 21;
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column)
            mesh->vertices.push_back(
                {0.1f * static_cast<float>(column) - 1.0f, 0.0f, 0.1f * static_cast<float>(row) - 1.0f});
    for (std::uint32_t row = 0; row + 1 < side; ++row)
        for (std::uint32_t column = 0; column + 1 < side; ++column) {
            // a and b are neighbours in a row, c and d the same pair one row on; the first cell is
            // 0, 1, 21, 22. The order a, c, d and a, d, b makes both triangles face +y; reversed,
            // they would face down.
            std::uint32_t a = row * side + column, b = a + 1, c = a + side, d = c + 1;
            mesh->triangles.insert(mesh->triangles.end(), {a, c, d, a, d, b});
        }
    mesh->recalculateNormals();
    mesh->recalculateBounds();
    return mesh;
}

TEST_F(MeshDentTest, TheMeshColliderIsRebuiltOnTheDentedShape) {
    SceneObject& made = world.createObject("Panel");
    made.addComponent<engine::MeshFilter>()->setSharedMesh(sheet());
    auto* collider = made.addComponent<engine::MeshCollider>();
    auto* struck = made.addComponent<game::deformablemesh>();
    struck->_updateMeshCollider = true;
    test.step();
    ASSERT_EQ(collider->sharedMesh(), struck->_mesh) << "the collider takes the private copy";
    auto heightBelow = [&]() {
        // Two frames let the physics take up a changed collider before the ray is cast. A miss
        // returns -1, which matches neither height expected below.
        test.step(2);
        auto hit = world.physics().rayCast({0.0f, 2.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 5.0f);
        return hit ? hit->point.y : -1.0f;
    };
    EXPECT_NEAR(heightBelow(), 0.0f, 1e-3f);
    struck->Deform({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.3f, 0.5f);
    EXPECT_NEAR(heightBelow(), 0.3f, 1e-3f);
}

TEST_F(MeshDentTest, AnUnreadableMeshKeepsNoCopyAndIgnoresDents) {
    SceneObject& made = world.createObject("Sealed");
    auto mesh = line();
    mesh->readable = false;
    made.addComponent<engine::MeshFilter>()->setSharedMesh(mesh);
    auto* struck = made.addComponent<game::deformablemesh>();
    engine::LogCapture log;
    test.step();
    EXPECT_EQ(log.count("Mesh not readable!"), 1);
    EXPECT_EQ(struck->_mesh, nullptr);
    // With no copy held, the call has nothing to write to and must return without touching the
    // shared mesh.
    struck->Deform({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 1.0f, 1.0f);
    EXPECT_EQ(mesh->vertices, line()->vertices);
}

} // namespace
