/*
 * Runs bodies through a small physics world and checks where they end up and how fast they move,
 * from pushes and gravity to kinematic bodies, sleep, colliders on child objects and fast
 * projectiles. State passes both ways: a test writes an object's pose or a body's velocity, runs
 * steps, then reads the pose that physics wrote back. steps() counts physics steps of 0.02 s,
 * while test.step() runs one frame, which is what the tests with an animated pose use.
 */
#include "engine/physics/CapsuleCollider.h"
#include "support/PhysicsFixture.h"

namespace {

using engine::ForceMode;
using testing_support::ContactLog;

class RigidBodyTest : public testing_support::PhysicsFixture {};

struct PushCase {
    // Becomes the end of the test's name, so it must be unique among the cases and hold only
    // letters and digits.
    const char* name;
    ForceMode mode;
    float mass;
    float expectedSpeed; // after one step of 0.02 s with a push of 10 along x
};

class PushTest : public testing_support::PhysicsFixture, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushTest, EachModeChangesVelocityByItsRule) {
    const PushCase& test = GetParam();
    engine::RigidBody& body = ball("Body", {0.0f, 0.0f, 0.0f});
    body.setMass(test.mass);
    steps(1);
    body.addForce({10.0f, 0.0f, 0.0f}, test.mode);
    steps(1);
    EXPECT_NEAR(body.velocity().x, test.expectedSpeed, 1e-4f);
}

// With a push of 10 and a mass of 2, Impulse gives 10 / 2 = 5 and VelocityChange gives 10 whatever
// the mass. The other two act over the step: Force gives 10 / 2 * 0.02 = 0.1 and Acceleration 10 *
// 0.02 = 0.2. A mass other than 1 is needed to tell the modes apart.
INSTANTIATE_TEST_SUITE_P(Modes, PushTest,
                         ::testing::Values(PushCase{"Impulse", ForceMode::Impulse, 2.0f, 5.0f},
                                           PushCase{"VelocityChange", ForceMode::VelocityChange, 2.0f, 10.0f},
                                           PushCase{"Force", ForceMode::Force, 2.0f, 0.1f},
                                           PushCase{"Acceleration", ForceMode::Acceleration, 2.0f, 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidBodyTest, GravityPullsOnlyBodiesThatUseIt) {
    engine::RigidBody& falling = ball("Falling", {0.0f, 0.0f, 0.0f});
    falling.setUsesGravity(true);
    engine::RigidBody& floating = ball("Floating", {2.0f, 0.0f, 0.0f});
    steps(50);
    // Fifty steps make one second, so the speed is close to 9.81 m/s and the fall close to 4.9 m.
    EXPECT_NEAR(falling.velocity().y, -9.81f, 0.05f);
    EXPECT_LT(falling.object().pose.position().y, -4.0f);
    EXPECT_EQ(floating.object().pose.position(), glm::vec3(2.0f, 0.0f, 0.0f));
}

TEST_F(RigidBodyTest, FrozenAxesDoNotMove) {
    engine::RigidBody& body = ball("Body", {0.0f, 0.0f, 0.0f});
    body.setUsesGravity(true);
    body.setFrozen(engine::Freeze::PositionY | engine::Freeze::Rotation);
    body.addForce({1.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
    body.addTorque({0.0f, 0.0f, 5.0f}, ForceMode::VelocityChange);
    // Ten steps at 1 m/s carry the body about 0.2 m along x, the axis left free, while the torque
    // must leave no spin at all.
    steps(10);
    glm::vec3 position = body.object().pose.position();
    EXPECT_EQ(position.y, 0.0f) << "freeze position Y (4) holds against gravity";
    EXPECT_GT(position.x, 0.1f);
    EXPECT_EQ(body.angularVelocity(), glm::vec3(0.0f));
}

// A kinematic body follows its animated pose; switched to dynamic, it starts from where the pose
// is at that moment, not from where physics last saw it.
TEST_F(RigidBodyTest, SwitchingKinematicOffAndOnDoesNotJump) {
    engine::SceneObject& arm = object("Arm", {0.0f, 1.0f, 0.0f});
    arm.addComponent<engine::CapsuleCollider>()->setRadius(0.1f);
    auto* body = arm.addComponent<engine::RigidBody>();
    body->setKinematic(true);
    steps(5);
    // Each frame moves the pose by 0.05, so the arm ends at x 0.5. A body that started from there,
    // and not from the pose set below, would fail the check for x 1.
    for (int frame = 0; frame < 10; ++frame) {
        arm.pose.setPosition(arm.pose.position() + glm::vec3(0.05f, 0.0f, 0.0f));
        test.step();
    }
    arm.pose.setPosition({1.0f, 2.0f, 0.0f}); // an animation moved it this frame, after the last step
    body->setKinematic(false);
    steps(1);
    glm::vec3 afterSwitch = arm.pose.position();
    EXPECT_NEAR(afterSwitch.x, 1.0f, 1e-4f);
    // One step of falling from rest covers only about 0.004 m. The tolerance of 0.02 allows that,
    // but not a speed carried over from the jump of the pose.
    EXPECT_NEAR(afterSwitch.y, 2.0f, 0.02f) << "it starts falling from the animated pose, at rest";

    steps(10);
    // The body has been falling for eleven steps, so the checks below show that the switch drops
    // its speed as well as holding its place.
    body->setKinematic(true);
    glm::vec3 whenFrozen = arm.pose.position();
    steps(5);
    EXPECT_EQ(arm.pose.position(), whenFrozen) << "a kinematic body stays where physics left it";
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
}

TEST_F(RigidBodyTest, AKinematicBodyPushesDynamicOnesAsItMoves) {
    engine::SceneObject& paddle = wall("Paddle", {0.0f, 0.0f, 0.0f}, {0.2f, 1.0f, 1.0f});
    paddle.addComponent<engine::RigidBody>()->setKinematic(true);
    engine::RigidBody& target = ball("Target", {0.5f, 0.0f, 0.0f}, 0.2f);
    steps(1);
    // The paddle's face starts at 0.1 and the ball's near side at 0.3, so they meet after about
    // four frames. The paddle travels 1.5 in all, which would put a ball just touching it at 1.5 +
    // 0.1 + 0.2 = 1.8.
    for (int frame = 0; frame < 30; ++frame) {
        paddle.pose.setPosition(paddle.pose.position() + glm::vec3(0.05f, 0.0f, 0.0f));
        test.step();
    }
    EXPECT_GT(target.object().pose.position().x, 1.3f);
}

TEST_F(RigidBodyTest, ABodyMovedByHandJumpsThereAndKeepsItsVelocity) {
    engine::RigidBody& body = ball("Body", {0.0f, 0.0f, 0.0f});
    body.setVelocity({1.0f, 0.0f, 0.0f});
    steps(5);
    body.object().pose.setPosition({10.0f, 0.0f, 0.0f});
    steps(1);
    // The step starts from the new place and adds 1 m/s * 0.02 s = 0.02. The jump itself must not
    // count as speed.
    EXPECT_NEAR(body.object().pose.position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidBodyTest, RestingBodiesFallAsleepAndWakeWhenPushed) {
    wall("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    // The floor's top is at 0 and the radius is 0.2, so the ball starts in contact and has only to
    // settle.
    engine::RigidBody& body = ball("Body", {0.0f, 0.2f, 0.0f}, 0.2f);
    body.setUsesGravity(true);
    steps(200);
    EXPECT_TRUE(body.sleeping());
    body.addForce({0.0f, 3.0f, 0.0f}, ForceMode::VelocityChange);
    // Checked before any step runs: the push itself must wake the body.
    EXPECT_FALSE(body.sleeping());
    steps(5);
    EXPECT_GT(body.object().pose.position().y, 0.3f);
}

TEST_F(RigidBodyTest, ABodyWritesItsPoseIntoAParentedObject) {
    engine::SceneObject& holder = object("Holder", {5.0f, 0.0f, 0.0f});
    // The turned and shifted parent makes local and world coordinates differ. Physics works in
    // world space, so a world position written unconverted as the local one would fail the checks
    // on x and z.
    holder.pose.setLocalEulerDegrees({0.0f, 90.0f, 0.0f});
    engine::SceneObject& child = object("Child", {5.0f, 0.0f, 1.0f}, &holder);
    child.addComponent<engine::SphereCollider>();
    auto* body = child.addComponent<engine::RigidBody>();
    body->setUsesGravity(false);
    body->setVelocity({0.0f, 1.0f, 0.0f});
    steps(50);
    EXPECT_NEAR(child.pose.position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(child.pose.position().y, 1.0f, 1e-3f);
    EXPECT_NEAR(child.pose.position().z, 1.0f, 1e-4f);
}

// A body used before the next step takes the colliders below it, even those placed alone at an
// earlier step: its inertia, and so the spin a torque impulse gives, is that of its shape.
TEST_F(RigidBodyTest, ABodyUsedBeforeTheNextStepHasTheShapeOfTheCollidersBelowIt) {
    // The box lies to one side of its holder and is long in x, so its shape weighs heavily in the
    // inertia about z.
    auto armed = [&](const std::string& name, float x) -> engine::SceneObject& {
        engine::SceneObject& holder = object(name, {x, 0.0f, 0.0f});
        object(name + " arm", {x + 0.5f, 0.0f, 0.0f}, &holder)
            .addComponent<engine::BoxCollider>()
            ->setSize({1.0f, 0.2f, 0.2f});
        return holder;
    };
    // The torque impulse comes straight after the body is added, with no step between, so the
    // colliders below must already count when it is turned into spin.
    auto spun = [](engine::SceneObject& holder) {
        auto* body = holder.addComponent<engine::RigidBody>();
        body->setUsesGravity(false);
        body->addTorque({0.0f, 0.0f, 1.0f}, ForceMode::Impulse);
        return body;
    };
    engine::SceneObject& early = armed("Arm placed alone first", 0.0f);
    steps(1);
    engine::RigidBody* late = spun(early);
    engine::RigidBody* fresh = spun(armed("Arm and body together", 5.0f));
    steps(1);
    // Without this check, two bodies that did not spin at all would pass the comparison.
    EXPECT_GT(fresh->angularVelocity().z, 0.1f);
    EXPECT_NEAR(late->angularVelocity().z, fresh->angularVelocity().z, 1e-4f);
}

// A collider taken from under a body leaves the body's shape at the next step, and one put under
// a body joins it, though no body came or went.
TEST_F(RigidBodyTest, AColliderGivenAnotherParentBelongsToTheBodyAboveItsNewPlace) {
    engine::SceneObject& crate = object("Crate", {0.0f, 0.0f, 0.0f});
    crate.addComponent<engine::RigidBody>()->setUsesGravity(true);
    engine::SceneObject& lid = object("Lid", {0.0f, 1.0f, 0.0f}, &crate);
    lid.addComponent<engine::BoxCollider>();
    engine::SceneObject& sign = object("Sign", {3.0f, 1.0f, 0.0f});
    sign.addComponent<engine::BoxCollider>();
    steps(1);
    lid.setParent(nullptr);
    // Read from the pose and not taken as 1.5, since the lid has already fallen a little with the
    // crate in the first step. The 0.5 is half the height of the box.
    const float lidTop = lid.pose.position().y + 0.5f;
    sign.setParent(&crate);
    // Half a second of falling covers more than 1 m, enough to bring the sign from about y 1 to
    // below 0.
    steps(25);
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    std::optional<engine::CastHit> lidHit = physics().rayCast({0.0f, 5.0f, 0.0f}, down, 10.0f);
    ASSERT_TRUE(lidHit);
    EXPECT_NEAR(lidHit->point.y, lidTop, 1e-3f) << "the lid stays where it was left";
    EXPECT_LT(sign.pose.position().y, 0.0f) << "the sign falls with the crate";
    std::optional<engine::CastHit> signHit = physics().rayCast({3.0f, 5.0f, 0.0f}, down, 10.0f);
    ASSERT_TRUE(signHit);
    // The ray must meet the collider where the object's pose now is, which shows that the shape
    // moved along with the object.
    EXPECT_NEAR(signHit->point.y, sign.pose.position().y + 0.5f, 1e-3f);
}

// Projectiles at 30-60 m/s cross 0.6-1.2 m per step: far more than a 0.1 m wall or a 0.2 m head.
struct TunnelCase {
    const char* name;
    float speed;
    float ballRadius;
    bool kinematicHead; // a 0.2 m kinematic head instead of a 0.1 m static wall
};

class TunnelTest : public testing_support::PhysicsFixture,
                   public ::testing::WithParamInterface<TunnelCase> {};

TEST_P(TunnelTest, FastBodiesDoNotPassThroughThinObstacles) {
    // This name hides the fixture's own test member inside the body, so time is advanced with
    // steps().
    const TunnelCase& test = GetParam();
    engine::SceneObject* obstacle;
    if (test.kinematicHead) {
        obstacle = &object("Head", {0.0f, 0.0f, 0.0f});
        obstacle->addComponent<engine::SphereCollider>()->setRadius(0.1f);
        obstacle->addComponent<engine::RigidBody>()->setKinematic(true);
    } else {
        obstacle = &wall("Wall", {0.0f, 0.0f, 0.0f}, {0.1f, 3.0f, 3.0f});
    }
    // At 60 m/s the ball would stand at -3, -1.8, -0.6 and then 0.6, on neither side touching the
    // wall. Looking for overlaps only at the end of each step would miss it.
    engine::RigidBody& projectile = ball("Projectile", {-3.0f, 0.0f, 0.0f}, test.ballRadius);
    auto* log = projectile.object().addComponent<ContactLog>();
    projectile.setVelocity({test.speed, 0.0f, 0.0f});

    steps(20);

    EXPECT_LT(projectile.object().pose.position().x, 0.0f);
    // Exactly one contact: a hit that went unreported fails here, and so does one logged twice.
    ASSERT_EQ(log->contacts.size(), 1u);
    EXPECT_EQ(log->contacts[0].other, obstacle->name);
}

INSTANTIATE_TEST_SUITE_P(Speeds, TunnelTest,
                         ::testing::Values(TunnelCase{"Wall30", 30.0f, 0.05f, false},
                                           TunnelCase{"Wall60", 60.0f, 0.05f, false},
                                           TunnelCase{"Wall60SmallBullet", 60.0f, 0.02f, false},
                                           TunnelCase{"Head45", 45.0f, 0.05f, true},
                                           TunnelCase{"Head60", 60.0f, 0.05f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
