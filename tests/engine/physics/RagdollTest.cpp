#include "engine/StateHash.h"
#include "engine/physics/CharacterJoint.h"
#include "support/PhysicsDiorama.h"
#include "support/PhysicsFixture.h"

#include <cstring>
#include <string>

namespace {

using testing_support::Diorama;
using testing_support::DioramaScene;

class RagdollTest : public testing_support::PhysicsFixture {};

// A standing (kinematic) character 1.5 m up is made dynamic and kicked: it falls as a ragdoll, and
// at every step each joint stays within its twist and swing limits.
TEST_F(RagdollTest, ACharacterMadeDynamicFallsAndItsJointsHoldTheirLimits) {
    Diorama diorama = testing_support::makeDiorama(1, 0, 0, true);
    for (auto& body : diorama.bodies)
        if (body.character >= 0)
            body.position.y += 1.5f;
    diorama.characters[0].y += 1.5f;
    DioramaScene scene = testing_support::buildDiorama(world(), diorama);
    steps(5);
    for (engine::RigidBody* body : scene.bodies)
        if (body && body->kinematic()) {
            body->setKinematic(false);
            body->addForce({0.0f, 2.0f, 3.0f}, engine::ForceMode::VelocityChange);
        }
    scene.bodies[4]->addForce({0.0f, 0.0f, -20.0f}, engine::ForceMode::Impulse); // the head
    scene.bodies[10]->addForce({0.0f, 15.0f, 0.0f}, engine::ForceMode::Impulse); // a shin

    // Degrees the solver may overshoot in the step a limb strikes the floor, and once at rest.
    constexpr float strikeSlack = 7.0f, restSlack = 1.0f;
    glm::vec3 widest(0.0f);
    for (int step = 0; step < 150; ++step) {
        steps(1);
        float slack = step < 120 ? strikeSlack : restSlack;
        for (size_t j = 0; j < scene.joints.size(); ++j) {
            const engine::CharacterJoint& joint = *scene.joints[j];
            glm::vec3 angles = joint.angles();
            SCOPED_TRACE("joint " + std::to_string(j) + " at step " + std::to_string(step));
            ASSERT_GE(angles.x, joint.lowTwistLimit().angle - slack);
            ASSERT_LE(angles.x, joint.highTwistLimit().angle + slack);
            ASSERT_LE(std::abs(angles.y), joint.swing1Limit().angle + slack);
            ASSERT_LE(std::abs(angles.z), joint.swing2Limit().angle + slack);
            widest = glm::max(widest, glm::abs(angles));
        }
    }
    EXPECT_GT(widest.y, 10.0f) << "the fall bent the joints";
    float hips = scene.objects[2]->pose.position().y;
    EXPECT_LT(hips, 0.3f) << "it lies on the floor";
    EXPECT_GT(hips, 0.0f);
}

TEST_F(RagdollTest, TheBonesOfAJointDoNotCollideWithEachOther) {
    Diorama diorama = testing_support::makeDiorama(1, 0, 0, false);
    DioramaScene scene = testing_support::buildDiorama(world(), diorama);
    auto* log = scene.objects[3]->addComponent<testing_support::ContactLog>(); // the spine
    steps(20);
    for (const auto& entry : log->contacts)
        EXPECT_NE(entry.other, "Hips");
}

struct DioramaRun {
    std::vector<float> poses;
    std::string hash;
};

DioramaRun runDiorama(int steps) {
    testing_support::TestWorld test;
    DioramaScene scene = testing_support::buildDiorama(test.world(), testing_support::makeDiorama());
    test.stepSeconds(float(steps) * engine::Time::physicsStep);
    DioramaRun run;
    for (engine::SceneObject* object : scene.objects) {
        glm::vec3 position = object->pose.position();
        glm::quat rotation = object->pose.rotation();
        run.poses.insert(run.poses.end(), {position.x, position.y, position.z, rotation.w, rotation.x,
                                           rotation.y, rotation.z});
    }
    run.hash = engine::stateHashText(test.world());
    return run;
}

// The pinned hash catches a change of the simulation that two runs of the same build cannot: a
// solver setting, an order of bodies or a sync that moves a bit. Whoever changes physics on
// purpose updates it.
TEST(PhysicsDeterminismTest, TheSameDioramaGivesTheSamePosesBitForBitAndThePinnedHash) {
    DioramaRun first = runDiorama(150);
    DioramaRun second = runDiorama(150);
    ASSERT_EQ(first.poses.size(), second.poses.size());
    EXPECT_EQ(std::memcmp(first.poses.data(), second.poses.data(), first.poses.size() * sizeof(float)), 0);
    EXPECT_EQ(first.hash, "492be71df71782ed");
}

} // namespace
