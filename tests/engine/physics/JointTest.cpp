#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/SpringJoint.h"
#include "support/PhysicsFixture.h"

namespace {

class JointTest : public testing_support::PhysicsFixture {
protected:
    // A forearm held out level from an elbow fixed at the origin: its object sits on the joint and
    // its collider reaches 0.3 along +x, as a ragdoll's limbs are built.
    engine::RigidBody& levelForearm() {
        engine::SceneObject& elbow = object("Elbow", {0.0f, 0.0f, 0.0f});
        elbow.addComponent<engine::SphereCollider>()->setRadius(0.05f);
        elbow.addComponent<engine::RigidBody>()->setKinematic(true);
        engine::SceneObject& forearm = object("Forearm", {0.0f, 0.0f, 0.0f});
        auto* capsule = forearm.addComponent<engine::CapsuleCollider>();
        capsule->setRadius(0.05f);
        capsule->setHeight(0.6f);
        capsule->setAxis(0);
        capsule->setCenter({0.3f, 0.0f, 0.0f});
        auto* body = forearm.addComponent<engine::RigidBody>();
        auto* joint = forearm.addComponent<engine::CharacterJoint>();
        joint->connect(elbow.find<engine::RigidBody>());
        joint->setAxes({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
        joint->setSwing1Limit({80.0f});
        joint->setSwing2Limit({80.0f});
        return *body;
    }
    // Where the far end of the forearm is now.
    glm::vec3 hand(const engine::RigidBody& forearm) {
        return glm::vec3(forearm.object().pose.worldMatrix() * glm::vec4(0.6f, 0.0f, 0.0f, 1.0f));
    }
};

// Its weight sits along the forearm, not on the elbow, so it swings down; it stays on the elbow.
TEST_F(JointTest, ALimbHeldOutFromAJointSwingsDownAboutIt) {
    engine::RigidBody& forearm = levelForearm();
    steps(15);
    EXPECT_LT(hand(forearm).y, -0.3f) << "the hand has dropped";
    EXPECT_LT(glm::length(forearm.object().pose.position()), 0.01f) << "the forearm keeps to its elbow";
}

// A collider added later moves the body's centre of mass; the joint stays where it was on the object.
TEST_F(JointTest, AColliderAddedToAJointedBodyKeepsTheJointInPlace) {
    engine::RigidBody& forearm = levelForearm();
    steps(1);
    engine::SceneObject& weight = object("Weight", {0.6f, 0.0f, 0.0f}, &forearm.object());
    weight.addComponent<engine::SphereCollider>()->setRadius(0.1f);
    steps(15);
    EXPECT_LT(glm::length(forearm.object().pose.position()), 0.01f);
    EXPECT_LT(hand(forearm).y, -0.3f);
}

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
