/*
 * Skins the generated head mesh on the processor and compares the vertices with positions worked
 * out by hand. The fixture binds the mesh to a single bone object standing at its bind position,
 * so skinning gives back the mesh until a test moves the bone or sets a blend weight. Each test
 * changes one of the two, which keeps bone motion and shape mixing apart.
 */
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/Host.h"
#include "engine/render/MeshGenerators.h"
#include "support/TestWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using engine::SceneObject;

// The generated head on its one bone, standing where the mesh was bound.
class SkinnedMeshRendererTest : public ::testing::Test {
protected:
    SkinnedMeshRendererTest() {
        // The bone's listed position is local, so an offset is added to reach the place where the
        // mesh was bound. If the sum were off, the standing comparison below would fail for every
        // vertex.
        head.pose.setLocalPosition(engine::meshes::humanoidBones()[3].localPosition +
                                   glm::vec3(0.0f, 1.27f, 0.0f));
        skin = world.createObject("Head Skin").addComponent<engine::SkinnedMeshRenderer>();
        skin->sharedMesh = engine::meshes::named("humanoidHead");
        skin->bones = {&head};
    }
    // skin() fills both lists, but the tests compare positions only.
    std::vector<glm::vec3> skinned() {
        std::vector<glm::vec3> positions, normals;
        skin->skin(positions, normals);
        return positions;
    }

    // The order of these members matters: world refers to what test holds, and head is created
    // through world.
    testing_support::TestWorld test;
    engine::Host& world = test.world();
    SceneObject& head = world.createObject("mixamorig:Head");
    engine::SkinnedMeshRenderer* skin = nullptr;
};

TEST_F(SkinnedMeshRendererTest, VerticesFollowTheirBoneFromWhereTheMeshWasBound) {
    const auto& bound = skin->sharedMesh->vertices;
    std::vector<glm::vec3> standing = skinned();
    for (size_t v = 0; v < bound.size(); ++v)
        ASSERT_NEAR(glm::distance(standing[v], bound[v]), 0.0f, 1e-4f);

    glm::vec3 joint = head.pose.position();
    head.pose.setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    head.pose.setPosition(joint + glm::vec3(1.0f, 0.0f, 0.0f));
    std::vector<glm::vec3> turned = skinned();
    for (size_t v = 0; v < bound.size(); v += 7) {
        // The turn is about the joint, not the world origin: a vertex 0.1 along +z from the joint
        // ends up 0.1 along +x from the moved joint.
        glm::vec3 expected = joint + glm::vec3(1, 0, 0) +
                             glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) * (bound[v] - joint);
        EXPECT_NEAR(glm::distance(turned[v], expected), 0.0f, 1e-4f);
    }
}

TEST_F(SkinnedMeshRendererTest, TheEyeBlendShapeMixesInByItsWeightAndUnknownShapesAreIgnored) {
    const engine::BlendShape& eyes = skin->sharedMesh->blendShapes[0];
    skin->setBlendShapeWeight(0, 50.0f);
    // The head has one blend shape, so index 3 is out of range; the weight is dropped and reads
    // back as 0.
    skin->setBlendShapeWeight(3, 100.0f);
    EXPECT_EQ(skin->blendShapeWeight(0), 50.0f);
    EXPECT_EQ(skin->blendShapeWeight(3), 0.0f);
    std::vector<glm::vec3> halfClosed = skinned();
    const auto& bound = skin->sharedMesh->vertices;
    // Weights are percentages, so 50 adds half of each delta.
    for (size_t v = 0; v < bound.size(); ++v)
        ASSERT_NEAR(glm::distance(halfClosed[v], bound[v] + 0.5f * eyes.deltas[v]), 0.0f, 1e-5f);
}

} // namespace
