#include "engine/physics/CharacterJoint.h"
#include "engine/physics/SpringJoint.h"
#include "support/PhysicsFixture.h"

namespace {

class JointTest : public testing_support::PhysicsFixture {};

// A drag handle: a kinematic body with a spring, connected to a body at run time and released.
TEST_F(JointTest, ASpringConnectedAtRunTimePullsUntilReleased) {
    engine::SceneObject& handle = object("Handle", {0.0f, 0.0f, 0.0f});
    handle.addComponent<engine::RigidBody>()->setKinematic(true);
    auto* spring = handle.addComponent<engine::SpringJoint>();
    spring->setSpring(60.0f, 4.0f);
    engine::RigidBody& grabbed = ball("Grabbed", {2.0f, 0.0f, 0.0f});
    steps(10);
    EXPECT_EQ(grabbed.object().pose.position(), glm::vec3(2.0f, 0.0f, 0.0f))
        << "unconnected, it pulls nothing";

    spring->connect(&grabbed);
    handle.pose.setPosition({0.0f, 1.0f, 0.0f});
    steps(150);
    EXPECT_LT(glm::distance(grabbed.object().pose.position(), glm::vec3(0.0f, 1.0f, 0.0f)), 0.1f);

    spring->release();
    grabbed.setVelocity({1.0f, 0.0f, 0.0f});
    steps(20);
    EXPECT_NEAR(grabbed.velocity().x, 1.0f, 1e-4f);
    EXPECT_EQ(spring->connectedBody(), nullptr);
}

TEST_F(JointTest, ACharacterJointWithoutAConnectedBodyHoldsItsBodyToTheWorld) {
    engine::RigidBody& lamp = ball("Lamp", {0.0f, 2.0f, 0.0f});
    lamp.setUsesGravity(true);
    auto* joint = lamp.object().addComponent<engine::CharacterJoint>();
    joint->setAnchor({0.0f, 0.5f, 0.0f});
    steps(50);
    EXPECT_NEAR(lamp.object().pose.position().y, 2.0f, 0.01f);
}

TEST_F(JointTest, NewLimitsTakeEffectOnAJointAlreadyBuilt) {
    engine::SceneObject& upper = object("Upper", {0.0f, 0.0f, 0.0f});
    upper.addComponent<engine::SphereCollider>()->setRadius(0.1f);
    upper.addComponent<engine::RigidBody>()->setKinematic(true);
    engine::RigidBody& lower = ball("Lower", {0.5f, 0.0f, 0.0f});
    auto* joint = lower.object().addComponent<engine::CharacterJoint>();
    joint->connect(upper.find<engine::RigidBody>());
    joint->setAnchor({-0.5f, 0.0f, 0.0f});
    steps(1);
    joint->setSwing1Limit({5.0f, 0.3f});
    lower.setAngularVelocity({0.0f, 20.0f, 0.0f});
    steps(30);
    EXPECT_LE(std::abs(joint->angles().y), 6.0f);
    EXPECT_EQ(joint->swing1Limit().bounciness, 0.3f);
}

} // namespace
