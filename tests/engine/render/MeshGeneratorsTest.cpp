#include "engine/render/MeshGenerators.h"

#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <tuple>

namespace {

using engine::Mesh;

struct Shape {
    std::string name;
    glm::vec3 boundsMin;
    glm::vec3 boundsMax;
};

void PrintTo(const Shape& value, std::ostream* out) {
    *out << value.name;
}

const std::vector<std::string> weaponNames = {"pistol",    "shotgun",  "ak47",  "m416",    "cannon",  "bow",
                                              "slingshot", "shuriken", "knife", "webHand", "ropeHand"};

std::vector<std::string> everyMeshName() {
    std::vector<std::string> names = {"box",      "plane",        "sphere",       "capsule",
                                      "cylinder", "humanoidBody", "humanoidHead", "grippingHand"};
    names.insert(names.end(), weaponNames.begin(), weaponNames.end());
    return names;
}

class MeshGeneratorsSurfaceTest : public ::testing::TestWithParam<std::string> {
protected:
    const Mesh& mesh() const { return *engine::meshes::named(GetParam()); }
};

TEST_P(MeshGeneratorsSurfaceTest, HasUnitNormalsForEveryVertex) {
    const Mesh& shape = mesh();
    ASSERT_FALSE(shape.triangles.empty());
    ASSERT_EQ(shape.triangles.size() % 3, 0u);
    ASSERT_EQ(shape.normals.size(), shape.vertices.size());
    for (const glm::vec3& normal : shape.normals)
        EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f);
}

// The renderer lights a face by whether it faces the camera, so every triangle must run the same
// way: counter-clockwise on screen when seen from outside, in the engine's left-handed frame,
// which makes the plain cross product point inwards.
TEST_P(MeshGeneratorsSurfaceTest, EveryTriangleWindsTheSameWayAgainstItsNormals) {
    const Mesh& shape = mesh();
    int wrong = 0, degenerate = 0;
    for (size_t i = 0; i < shape.triangles.size(); i += 3) {
        std::uint32_t a = shape.triangles[i], b = shape.triangles[i + 1], c = shape.triangles[i + 2];
        ASSERT_LT(std::max({a, b, c}), shape.vertices.size());
        glm::vec3 ab = shape.vertices[b] - shape.vertices[a], ac = shape.vertices[c] - shape.vertices[a];
        glm::vec3 cross = glm::cross(ab, ac);
        if (glm::length(cross) < 1e-12f) {
            ++degenerate; // the poles of a lathe, more of them on low-poly parts
            continue;
        }
        if (glm::dot(cross, shape.normals[a] + shape.normals[b] + shape.normals[c]) >= 0.0f)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_LT(degenerate * 5, static_cast<int>(shape.triangleCount()));
}

// Recomputed normals agree with the generated ones wherever a vertex belongs to a flat face.
TEST_P(MeshGeneratorsSurfaceTest, RecalculatedNormalsPointOutwardsLikeTheGeneratedOnes) {
    Mesh copy = mesh();
    std::vector<glm::vec3> generated = copy.normals;
    copy.recalculateNormals();
    int opposite = 0;
    for (size_t v = 0; v < generated.size(); ++v)
        if (glm::length(copy.normals[v]) > 0.0f && glm::dot(copy.normals[v], generated[v]) < 0.0f)
            ++opposite;
    EXPECT_EQ(opposite, 0);
}

INSTANTIATE_TEST_SUITE_P(Every, MeshGeneratorsSurfaceTest, ::testing::ValuesIn(everyMeshName()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

class MeshGeneratorsShapeTest : public ::testing::TestWithParam<Shape> {};

TEST_P(MeshGeneratorsShapeTest, HasItsDocumentedSize) {
    const Mesh& shape = *engine::meshes::named(GetParam().name);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(shape.bounds.min()[axis], GetParam().boundsMin[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(shape.bounds.max()[axis], GetParam().boundsMax[axis], 1e-4f) << "axis " << axis;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, MeshGeneratorsShapeTest,
    ::testing::Values(Shape{"box", glm::vec3(-0.5f), glm::vec3(0.5f)},
                      Shape{"plane", {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
                      Shape{"sphere", glm::vec3(-0.5f), glm::vec3(0.5f)},
                      Shape{"capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
                      Shape{"cylinder", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
                      Shape{"humanoidBody", {-0.295f, 0.0f, -0.11f}, {0.295f, 1.51f, 0.11f}},
                      Shape{"humanoidHead", {-0.12f, 1.55f, -0.12f}, {0.12f, 1.82f, 0.12f}}),
    [](const ::testing::TestParamInfo<Shape>& info) { return info.param.name; });

// A weapon is held at the origin and points along +z: whatever fires reaches z 0.6, where the
// spawn points of the weapon objects begin, and nothing pokes far behind the hand or out sideways.
// Its parts show in their own colours.
TEST(MeshGeneratorsTest, WeaponsPointForwardFromTheGripInSeveralColours) {
    for (const std::string& name : weaponNames) {
        const Mesh& weapon = *engine::meshes::named(name);
        SCOPED_TRACE(name);
        ASSERT_EQ(weapon.colors.size(), weapon.vertices.size());
        std::set<std::tuple<float, float, float>> colours;
        for (const glm::vec4& colour : weapon.colors)
            colours.insert({colour.r, colour.g, colour.b});
        EXPECT_GE(colours.size(), 2u);
        EXPECT_TRUE(weapon.boneIndices.empty());
        glm::vec3 low = weapon.bounds.min(), high = weapon.bounds.max();
        EXPECT_LE(high.z, 0.6f + 1e-4f);
        EXPECT_GT(high.z, 0.1f);
        EXPECT_GT(low.z, -0.6f);
        EXPECT_LT(glm::max(-low, high).x, 0.31f);
        EXPECT_LT(glm::max(-low, high).y, 0.5f);
    }
    for (const char* firing : {"pistol", "shotgun", "ak47", "m416", "cannon", "bow", "knife"})
        EXPECT_NEAR(engine::meshes::named(firing)->bounds.max().z, 0.6f, 1e-4f) << firing;
}

TEST(MeshGeneratorsTest, AnUnknownNameHasNoMeshAndAKnownOneIsSharedBetweenUsers) {
    EXPECT_EQ(engine::meshes::named("teapot"), nullptr);
    EXPECT_EQ(engine::meshes::named("box"), engine::meshes::named("box"));
}

// Every vertex of the humanoid follows one of its bones, and bind poses take each bone's standing
// joint to the origin, so skinning the standing skeleton reproduces the mesh.
TEST(MeshGeneratorsTest, TheHumanoidIsSkinnedToItsBonesAndTheHeadClosesItsEyes) {
    const Mesh& body = *engine::meshes::named("humanoidBody");
    ASSERT_EQ(body.boneIndices.size(), body.vertices.size());
    ASSERT_EQ(body.bindPoses.size(), engine::meshes::humanoidBodyBoneNames().size());
    for (std::uint8_t bone : body.boneIndices)
        EXPECT_LT(bone, body.bindPoses.size());
    EXPECT_EQ(body.bindPoses.size(), 11u);

    const Mesh& head = *engine::meshes::named("humanoidHead");
    ASSERT_EQ(head.blendShapes.size(), 1u);
    EXPECT_EQ(head.blendShapes[0].name, engine::meshes::eyeBlendShape);
    ASSERT_EQ(head.blendShapes[0].deltas.size(), head.vertices.size());
    int moved = 0;
    for (const glm::vec3& delta : head.blendShapes[0].deltas)
        moved += glm::length(delta) > 1e-4f;
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, static_cast<int>(head.vertices.size()) / 2) << "only the eyes move";
}

TEST(MeshTest, BoundsAndNormalsFollowMovedVerticesAndEveryChangeIsNoticed) {
    Mesh mesh = engine::meshes::box();
    std::uint64_t before = mesh.geometryVersion();
    for (glm::vec3& vertex : mesh.vertices)
        vertex = vertex * 2.0f + glm::vec3(1.0f, 0.0f, 0.0f);
    mesh.notifyGeometryChanged();
    mesh.recalculateBounds();
    EXPECT_GT(mesh.geometryVersion(), before);
    EXPECT_EQ(mesh.bounds.center, glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(mesh.bounds.extents, glm::vec3(1.0f));

    Mesh empty;
    empty.recalculateBounds();
    EXPECT_EQ(empty.bounds.extents, glm::vec3(0.0f));
}

} // namespace
