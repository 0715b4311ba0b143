/*
 * Checks how a ragdoll's mass and joint limits are set up, and how the shipped character and
 * ragdoll-body templates behave on a floor. The parameterised part builds a chain of jointed bones
 * by hand, lets the stabilizer run for one step and compares what it changed with what it had to
 * keep. The template part instantiates content by name, finds bones by walking the object tree and
 * then steps the world before reading poses. It covers both states of the bones: kinematic while
 * an animation or a capsule carries the figure, dynamic once it is knocked out.
 */
#include "app/GameTypes.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/animation/AnimationController.h"
#include "engine/data/DataSceneSource.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshGenerators.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "ragdoll/RagDollData.h"
#include "ragdoll/RagdollStabilizer.h"
#include "ragdoll/characterscript.h"
#include "support/CaseNames.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::CharacterJoint;
using engine::JointLimit;
using engine::RigidBody;
using engine::SceneObject;

// One row of the mass test. The expected share is written out, not computed: 70 over 14 bodies is
// 5, and 55 over 11 is 5 as well. In the row with no bodies the share is never compared, because
// the loop over the bodies does not run.
struct StabiliseCase {
    int bodies;
    float totalMass;
    float eachMass;
    // The default of -1 equals no loop index, so every bone of such a row starts active.
    int hiddenFrom = -1; // the bone whose subtree starts inactive
};

class RagdollStabilizerTest : public ::testing::TestWithParam<StabiliseCase> {
protected:
    // The constructor body runs after the members are built, so the types are registered with the
    // world already in place and before the test adds its first component.
    RagdollStabilizerTest() { app::registerGameTypes(); }

    // Has to be declared before the reference below, which is bound to the world it owns.
    testing_support::TestWorld test;
    engine::Host& world = test.world();
};

// The root carries a body of its own when there is at least one; the rest hang below it, each
// jointed to its parent, with limits whose bounciness and contact distance must survive; parts that
// start hidden share the mass all the same.
TEST_P(RagdollStabilizerTest, SharesTheMassEquallyAndReplacesOnlyTheLimitAngles) {
    // The whole chain, its limits, active flags and the total mass are set before the root goes to
    // endConstruction, so the single step that follows works on finished data.
    world.beginConstruction();
    SceneObject& root = world.createObject("Ragdoll");
    SceneObject* parent = &root;
    std::vector<RigidBody*> bodies;
    std::vector<CharacterJoint*> joints;
    for (int i = 0; i < GetParam().bodies; ++i) {
        // Bone 0 is the root object itself; each later bone is a child of the one before, which
        // makes a chain and not a fan. With zero bodies the loop is skipped and the root carries
        // only the stabilizer.
        SceneObject& bone = i == 0 ? root : world.createObject("Bone " + std::to_string(i), parent);
        // The positions are local: the root sits at height 2 and each bone 0.2 below its parent,
        // so bone 3 is at 2.0 - 0.6 = 1.4.
        bone.pose.setLocalPosition({0.0f, i == 0 ? 2.0f : -0.2f, 0.0f});
        bone.addComponent<engine::BoxCollider>()->setSize(glm::vec3(0.1f));
        auto* body = bone.addComponent<RigidBody>();
        // Kinematic bodies ignore gravity, so the chain stays put during the step.
        body->setKinematic(true);
        bodies.push_back(body);
        if (i > 0) {
            auto* joint = bone.addComponent<CharacterJoint>();
            // This bone's own body was pushed just above, so index i - 1 is the parent's body.
            joint->connect(bodies[static_cast<size_t>(i - 1)]);
            // The angles differ from those expected later (10 becomes 30, -5 becomes -45), while
            // the other two values must come back unchanged. Replacing the limit as a whole would
            // lose the 0.5 and the 2.0.
            joint->setSwing1Limit({10.0f, 0.5f, 2.0f});
            joint->setLowTwistLimit({-5.0f, 0.25f, 1.0f});
            joints.push_back(joint);
        }
        // Hiding a bone hides everything below it. With 5, bones 5 to 13 are inactive and five
        // bodies stay active; a share over the active ones alone would be 70 / 5 = 14 instead of
        // the expected 5.
        bone.setActive(i != GetParam().hiddenFrom);
        parent = &bone;
    }
    auto* stabilizer = root.addComponent<game::RagdollStabilizer>();
    stabilizer->totalMass = GetParam().totalMass;
    world.endConstruction({&root});
    // Opened before the step, because the stabilizer's message is logged during it.
    engine::LogCapture log;
    test.step();

    for (RigidBody* body : bodies) {
        EXPECT_FLOAT_EQ(body->mass(), GetParam().eachMass);
        EXPECT_FLOAT_EQ(body->linearDamping(), 0.05f);
        EXPECT_FLOAT_EQ(body->angularDamping(), 0.2f);
    }
    for (CharacterJoint* joint : joints) {
        JointLimit swing1 = joint->swing1Limit(), lowTwist = joint->lowTwistLimit();
        EXPECT_EQ(swing1.angle, 30.0f);
        EXPECT_EQ(swing1.bounciness, 0.5f);
        EXPECT_EQ(swing1.contactDistance, 2.0f);
        EXPECT_EQ(lowTwist.angle, -45.0f);
        EXPECT_EQ(lowTwist.bounciness, 0.25f);
        // The test never set the high twist and second swing limits, so only their angles are
        // compared.
        EXPECT_EQ(joint->highTwistLimit().angle, 45.0f);
        EXPECT_EQ(joint->swing2Limit().angle, 30.0f);
    }
    // Expected once for every row, also for the one without bodies, where this is the only check
    // that has something to compare.
    EXPECT_EQ(log.count("Ragdoll stabilized with optimized settings."), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, RagdollStabilizerTest,
    ::testing::Values(StabiliseCase{14, 70.0f, 5.0f}, StabiliseCase{1, 70.0f, 70.0f},
                      StabiliseCase{11, 55.0f, 5.0f}, StabiliseCase{0, 70.0f, 0.0f},
                      StabiliseCase{14, 70.0f, 5.0f, 13}, StabiliseCase{14, 70.0f, 5.0f, 5}),
    [](const auto& info) {
        // Test names must be unique within a suite. Three rows share 14 bodies and a mass of 70,
        // so the hidden bone is added to tell them apart.
        return "Bodies" + std::to_string(info.param.bodies) + "Mass" +
               testing_support::nameOf(info.param.totalMass) +
               (info.param.hiddenFrom < 0 ? "" : "HiddenFrom" + std::to_string(info.param.hiddenFrom));
    });

// The shipped character and ragdoll-body templates over a static floor.
class RagdollTemplateTest : public ::testing::Test {
protected:
    RagdollTemplateTest() {
        app::registerGameTypes();
        // The box is 1 high and centred at -0.5, which puts its top at y = 0, the height at which
        // the tests place their figures.
        SceneObject& floor = world.createObject("Floor");
        floor.pose.setLocalPosition({0.0f, -0.5f, 0.0f});
        floor.addComponent<engine::BoxCollider>()->setSize({20.0f, 1.0f, 20.0f});
    }
    SceneObject& place(const char* name, glm::vec3 position) {
        const engine::Template* source = library.get(name);
        EXPECT_NE(source, nullptr) << name;
        SceneObject* root = world.instantiate(*source);
        root->pose.setLocalPosition(position);
        return *root;
    }
    // Searches depth first, starting with the given object itself, and returns the first match or
    // null when no object in the subtree has the name.
    static SceneObject* bone(SceneObject& root, std::string_view name) {
        if (root.name == name)
            return &root;
        for (size_t i = 0; i < root.childCount(); ++i)
            if (SceneObject* found = bone(*root.child(i), name))
                return found;
        return nullptr;
    }

    // The order of these members matters: the scene source is built from the library, the test
    // world from the scene source, and the reference from the test world.
    engine::TemplateLibrary library{KNOCKABOUT_CONTENT_DIR};
    engine::DataSceneSource scenes{library};
    testing_support::TestWorld test{&scenes};
    engine::Host& world = test.world();
};

TEST_F(RagdollTemplateTest, AStandingCharacterIsAnimatedOnKinematicBonesWithItsSkinsAndRoles) {
    SceneObject& character = place("characters/humanoid", {0.0f, 0.0f, 0.0f});
    test.stepSeconds(0.5f);
    auto* script = character.find<game::characterscript>();
    ASSERT_TRUE(script->bodyskin && script->headskin);
    EXPECT_EQ(script->bodyskin->sharedMesh, engine::meshes::named("humanoidBody"));
    EXPECT_EQ(script->headskin->sharedMesh, engine::meshes::named("humanoidHead"));
    ASSERT_EQ(script->Ragdoll_Rb.size(), 11u);
    for (const auto& body : script->Ragdoll_Rb)
        EXPECT_TRUE(body->kinematic()) << body->object().name;
    // The mass of 70 is shared by the 11 bodies, about 6.36 each.
    EXPECT_FLOAT_EQ(script->Ragdoll_Rb[0]->mass(), 70.0f / 11.0f);

    SceneObject* head = bone(character, "mixamorig:Head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->tag, "head");
    EXPECT_NEAR(head->pose.position().y, 1.55f, 0.05f) << "standing, not fallen";
    SceneObject* hips = bone(character, "mixamorig:Hips");
    // Taken as a copy, so that it still holds the old position after the next half second.
    glm::vec3 before = hips->pose.localPosition();
    test.stepSeconds(0.5f);
    EXPECT_NE(hips->pose.localPosition(), before) << "the idle clip moves the hips";
}

// The template's bones stand where the generated humanoid mesh was bound, so skinning the standing
// character reproduces the mesh.
TEST_F(RagdollTemplateTest, TheSkeletonMatchesTheBindPosesOfTheGeneratedMesh) {
    // No step is taken in this test, so the bones are still as the template places them and no
    // clip has moved them.
    SceneObject& character = place("characters/humanoid", {0.0f, 0.0f, 0.0f});
    for (const auto& expected : engine::meshes::humanoidBones()) {
        SceneObject* found = bone(character, expected.name);
        ASSERT_NE(found, nullptr) << expected.name;
        glm::vec3 position = found->pose.position();
        glm::vec3 standing(0.0f);
        // The pointer difference turns the entry into its index, which needs humanoidBones() to
        // hand out the same storage on each call. From there the loop climbs the parents until a
        // negative index and adds up the local offsets. No rotation is applied, so the sum equals
        // the world position only for unrotated bones under a character at the origin.
        for (int at = static_cast<int>(&expected - engine::meshes::humanoidBones().data()); at >= 0;
             at = engine::meshes::humanoidBones()[static_cast<size_t>(at)].parent)
            standing += engine::meshes::humanoidBones()[static_cast<size_t>(at)].localPosition;
        EXPECT_NEAR(glm::distance(position, standing), 0.0f, 1e-5f) << expected.name;
    }
    auto* skin = character.child(1)->find<engine::SkinnedMeshRenderer>();
    std::vector<glm::vec3> positions, normals;
    skin->skin(positions, normals);
    ASSERT_EQ(positions.size(), skin->sharedMesh->vertices.size());
    // Samples every 37th vertex (0, 37, 74 and so on) instead of comparing the whole mesh.
    for (size_t v = 0; v < positions.size(); v += 37)
        EXPECT_NEAR(glm::distance(positions[v], skin->sharedMesh->vertices[v]), 0.0f, 1e-4f);
}

// Knocked out by hand as the knock-out does: animation off, bone bodies dynamic.
TEST_F(RagdollTemplateTest, ACharacterMadeDynamicFallsAsARagdollWhoseJointsHoldTheirLimits) {
    SceneObject& character = place("characters/humanoid", {0.0f, 0.0f, 0.0f});
    test.step();
    auto* script = character.find<game::characterscript>();
    // Goes first, since a running clip would go on posing the bones that physics is about to move.
    script->anim->setEnabled(false);
    for (const auto& body : script->Ragdoll_Rb)
        body->setKinematic(false);
    // The push topples the figure along +z. On a free body of 70 / 11 an impulse of 15 would add a
    // speed of about 2.4.
    script->Ragdoll_Rb[1]->addForce({0.0f, 0.0f, 15.0f}, engine::ForceMode::Impulse);

    std::vector<CharacterJoint*> joints = character.findAllInChildren<CharacterJoint>();
    // Eleven bodies make ten joints: each bone body except the root one hangs on another.
    ASSERT_EQ(joints.size(), 10u);
    // Degrees past a limit, at worst while limbs strike the floor and once the body rests.
    float striking = 0.0f, resting = 0.0f;
    // The first 200 frames count as the fall and its impacts, the last 40 as rest. Impacts may
    // push a joint up to 10 degrees past its limit, the resting body less than 2.
    for (int frame = 0; frame < 240; ++frame) {
        test.step();
        for (CharacterJoint* joint : joints) {
            glm::vec3 angles = joint->angles();
            // Positive only outside a limit: with a low twist limit of -45 an angle of -50 gives
            // 5, and with a swing limit of 30 an angle of -33 gives 3. Angles within the limits
            // give a negative number, which cannot lower the maxima that start at 0.
            float past =
                std::max({angles.x - joint->highTwistLimit().angle, joint->lowTwistLimit().angle - angles.x,
                          std::abs(angles.y) - joint->swing1Limit().angle,
                          std::abs(angles.z) - joint->swing2Limit().angle});
            (frame < 200 ? striking : resting) = std::max(frame < 200 ? striking : resting, past);
        }
    }
    SceneObject* head = bone(character, "mixamorig:Head");
    EXPECT_LT(head->pose.position().y, 0.6f) << "the head came down";
    EXPECT_GT(head->pose.position().y, 0.0f) << "the floor held the body";
    EXPECT_LT(striking, 10.0f);
    EXPECT_LT(resting, 2.0f);
}

TEST_F(RagdollTemplateTest, ARagdollBodyStandsOnItsCapsuleUntilItsBonesAreMadePhysical) {
    SceneObject& body = place("characters/ragdoll-body", {0.0f, 0.0f, 0.0f});
    test.step();
    auto* data = body.find<game::RagDollData>();
    EXPECT_FALSE(data->RbParent->kinematic());
    EXPECT_TRUE(data->Cpcollider->enabled());
    EXPECT_EQ(data->SelfAnimator.get(), body.find<engine::AnimationController>());
    // With the bone colliders off, the parent's capsule has to carry the figure. The parent body
    // is dynamic, so without that support it would sink during the second stepped below.
    for (const auto& bone : data->RagDollRb) {
        EXPECT_TRUE(bone->kinematic());
        EXPECT_FALSE(bone->object().find<engine::Collider>()->enabled());
    }
    test.stepSeconds(1.0f);
    EXPECT_NEAR(body.pose.position().y, 0.0f, 0.05f) << "standing on the floor";

    // Added at the end, so that front() still returns a real bone. Both calls below have to get
    // past the empty entry.
    data->RagDollRb.emplace_back(nullptr); // a missing element is skipped
    data->EnableRagdoll();
    for (const auto& bone : data->RagDollRb)
        if (bone) {
            EXPECT_FALSE(bone->kinematic());
            EXPECT_TRUE(bone->object().find<engine::Collider>()->enabled());
        }
    data->DisableRagdoll();
    EXPECT_TRUE(data->RagDollRb.front()->kinematic());
}

} // namespace
