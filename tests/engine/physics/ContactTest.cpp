/*
 * Launches, drops and overlaps bodies in a physics world and checks what contact and trigger
 * reports each party receives. A test builds its scene, attaches logs to the objects that should
 * hear something, sets a velocity or gravity, runs a number of fixed steps and then reads the
 * logs. Two parameterized groups cover fast bodies that could skip over a target between steps and
 * pairs of layers that are kept apart. A step lasts 0.02 s, so step counts below translate
 * directly into distances travelled.
 */
#include "engine/physics/CapsuleCollider.h"
#include "support/PhysicsFixture.h"

#include <glm/gtx/norm.hpp>

namespace {

using engine::Contact;
using testing_support::ContactLog;

class ContactTest : public testing_support::PhysicsFixture {};

// A ball launched at a kinematic head whose collider sits on a child object: each party hears one
// begin, and the ball's hit object is the head's body object, not the collider's.
TEST_F(ContactTest, ABallHittingAKinematicHeadReportsOneBeginToEachParty) {
    engine::SceneObject& head = object("Head", {0.0f, 1.5f, 0.0f});
    auto* headBody = head.addComponent<engine::RigidBody>();
    headBody->setKinematic(true);
    engine::SceneObject& skull = object("Skull", {0.0f, 1.5f, 0.0f}, &head);
    skull.addComponent<engine::SphereCollider>()->setRadius(0.1f);
    auto* headLog = head.addComponent<ContactLog>();
    auto* skullLog = skull.addComponent<ContactLog>();
    // The expected contact height of 1.5 relies on ball() making a body without gravity; tests
    // that need a falling ball turn gravity on.
    engine::RigidBody& ball = this->ball("Ball", {-1.0f, 1.5f, 0.0f}, 0.05f);
    auto* ballLog = ball.object().addComponent<ContactLog>();
    ball.setVelocity({10.0f, 0.0f, 0.0f});

    // At 10 m/s the ball covers 0.2 m a step. The gap between the surfaces is 1 - 0.1 - 0.05 =
    // 0.85 m, so they meet in the fifth step, and the rest leaves time for the bounce.
    steps(30);

    ASSERT_EQ(ballLog->contacts.size(), 1u);
    ASSERT_EQ(headLog->contacts.size(), 1u);
    ASSERT_EQ(skullLog->contacts.size(), 1u);
    EXPECT_EQ(ballLog->contacts[0].other, "Head");
    EXPECT_EQ(headLog->contacts[0].other, "Ball");
    const Contact& seenByBall = ballLog->contacts[0].contact;
    const Contact& seenByHead = headLog->contacts[0].contact;
    // Each report is told from its receiver's side: the ball's other collider is the skull's, and
    // the head's other collider is the ball's. Normals and impulses change sign in the same way.
    EXPECT_EQ(seenByBall.otherCollider.get(), skull.find<engine::SphereCollider>());
    EXPECT_EQ(seenByBall.collider.get(), ball.object().find<engine::SphereCollider>());
    EXPECT_EQ(seenByHead.otherCollider.get(), seenByBall.collider.get());
    ASSERT_GE(seenByBall.pointCount, 1);
    const engine::ContactPoint& point = seenByBall.contactPoints()[0];
    EXPECT_NEAR(point.point.x, -0.1f, 1e-3f) << "on the head's surface";
    EXPECT_NEAR(point.point.y, 1.5f, 1e-3f);
    EXPECT_NEAR(point.normal.x, -1.0f, 1e-3f) << "the ball's normal points from the head into the ball";
    EXPECT_NEAR(seenByHead.contactPoints()[0].normal.x, 1.0f, 1e-3f);
    EXPECT_LT(seenByBall.impulse.x, -0.1f) << "the ball is pushed back";
    EXPECT_NEAR(seenByHead.impulse.x, -seenByBall.impulse.x, 1e-5f);
    // The contact's impulse is the sum of those at its points, so a receiver may use either
    // without counting twice.
    glm::vec3 sum(0.0f);
    for (const engine::ContactPoint& each : seenByBall.contactPoints())
        sum += each.impulse;
    EXPECT_LT(glm::distance(sum, seenByBall.impulse), 1e-5f);
    EXPECT_LT(ball.velocity().x, 0.0f) << "the ball bounced off";
}

// A shuriken at 22 m/s moves 0.44 m a step, four times its own depth: its steps straddle a hand,
// and only its rim, far from its centre, would meet it.
struct RimCase {
    const char* name;
    float handOffset; // of the hand's axis from the shuriken's path; rim 0.11 + hand 0.05 reach 0.16
    bool strikes;
    float pointX = 0.0f; // where it strikes the hand
};

void PrintTo(const RimCase& value, std::ostream* out) {
    *out << value.name;
}

class FastRimTest : public testing_support::PhysicsFixture, public ::testing::WithParamInterface<RimCase> {};

TEST_P(FastRimTest, AFastBodyStrikesWhatItsPathMeetsBetweenTwoSteps) {
    engine::SceneObject& hand = object("Hand", {GetParam().handOffset, 0.0f, 0.0f});
    auto* capsule = hand.addComponent<engine::CapsuleCollider>();
    capsule->setRadius(0.05f);
    capsule->setHeight(0.3f);
    hand.addComponent<engine::RigidBody>()->setKinematic(true);
    // Seven steps of 0.44 m lead to -0.22 and the eighth to 0.22. With a half depth of 0.11 the
    // shuriken then covers -0.33 to -0.11 and 0.11 to 0.33, while the hand reaches only from -0.05
    // to 0.05. Neither position overlaps it, so a check at the steps alone would miss.
    engine::SceneObject& shuriken = object("Shuriken", {0.0f, 0.0f, -3.3f}); // steps at -0.22 and 0.22
    shuriken.addComponent<engine::BoxCollider>()->setSize({0.22f, 0.02f, 0.22f});
    auto* body = shuriken.addComponent<engine::RigidBody>();
    body->setUsesGravity(false);
    auto* log = shuriken.addComponent<ContactLog>();
    body->setVelocity({0.0f, 0.0f, 22.0f});

    steps(20);

    ASSERT_EQ(log->contacts.size(), GetParam().strikes ? 1u : 0u);
    // A miss leaves no contact, so there is no entry to read below.
    if (!GetParam().strikes)
        return;
    EXPECT_EQ(log->contacts[0].other, "Hand");
    glm::vec3 point = log->contacts[0].contact.contactPoints()[0].point;
    EXPECT_NEAR(point.x, GetParam().pointX, 0.01f) << "where the shuriken met the hand";
    // The point must be where the bodies first met, not one on the far side after the step.
    EXPECT_LT(point.z, 0.0f) << "on the near side of the hand";
}

// At 0.14 the hand spans 0.09 to 0.19 and the shuriken's edge at 0.11 clips it, so that edge is
// the contact point. At 0.17 the reach of 0.16 falls 0.01 short.
INSTANTIATE_TEST_SUITE_P(Offsets, FastRimTest,
                         ::testing::Values(RimCase{"Centre", 0.0f, true}, RimCase{"Rim", 0.14f, true, 0.11f},
                                           RimCase{"Clear", 0.17f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, ABodyRestingOnTheFloorBeginsOnceAndAgainAfterItLeaves) {
    wall("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    // The ball's lowest point starts 0.05 above the floor, whose top is at y = 0.
    engine::RigidBody& crate = ball("Crate", {0.0f, 0.3f, 0.0f}, 0.25f);
    crate.setUsesGravity(true);
    auto* log = crate.object().addComponent<ContactLog>();

    steps(100);
    ASSERT_EQ(log->contacts.size(), 1u) << "resting contact is not reported again each step";
    EXPECT_NEAR(log->contacts[0].contact.contactPoints()[0].normal.y, 1.0f, 1e-3f);

    // Upward at 4 m/s the crate is in the air for about 0.8 s under normal gravity, so it lands
    // well within the 2 s that follow.
    crate.setVelocity({0.0f, 4.0f, 0.0f});
    steps(100);
    EXPECT_EQ(log->contacts.size(), 2u) << "landing again after parting is a new contact";
}

// A bench of two feet, each a collider of its own, lands on the floor: Bullet keeps a manifold for
// each foot, yet the pair begins once, and the floor and the bench each hear it once.
TEST_F(ContactTest, ABodyLandingOnTwoOfItsCollidersBeginsOnce) {
    engine::SceneObject& floor = wall("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    engine::SceneObject& bench = object("Bench", {0.0f, 0.3f, 0.0f});
    for (float x : {-0.4f, 0.4f})
        object("Foot", {x, 0.3f, 0.0f}, &bench).addComponent<engine::BoxCollider>()->setSize(glm::vec3(0.2f));
    // The bench has no collider of its own: its body takes up those of the two feet, which are
    // already in place. A foot is 0.2 high and centred at the bench's height, so the bench comes
    // to rest at 0.1.
    bench.addComponent<engine::RigidBody>();
    auto* benchLog = bench.addComponent<ContactLog>();
    auto* floorLog = floor.addComponent<ContactLog>();

    steps(60);

    EXPECT_NEAR(bench.pose.position().y, 0.1f, 0.01f) << "standing on both feet";
    EXPECT_EQ(benchLog->contacts.size(), 1u);
    EXPECT_EQ(floorLog->contacts.size(), 1u);
}

TEST_F(ContactTest, TriggersReportEntryToBothPartiesAndDoNotPush) {
    engine::SceneObject& gate = wall("Gate", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    gate.find<engine::BoxCollider>()->setTrigger(true);
    auto* gateLog = gate.addComponent<ContactLog>();
    engine::RigidBody& ball = this->ball("Ball", {-2.0f, 0.0f, 0.0f});
    auto* ballLog = ball.object().addComponent<ContactLog>();
    ball.setVelocity({5.0f, 0.0f, 0.0f});

    // In 0.8 s at 5 m/s the ball goes from -2 to 2, through the gate between -0.5 and 0.5. The
    // unchanged speed shows that the trigger did not slow it.
    steps(40);

    EXPECT_EQ(gateLog->triggers, std::vector<std::string>{"Ball"});
    EXPECT_EQ(ballLog->triggers, std::vector<std::string>{"Gate"});
    EXPECT_TRUE(gateLog->contacts.empty());
    EXPECT_TRUE(ballLog->contacts.empty());
    EXPECT_NEAR(ball.velocity().x, 5.0f, 1e-4f);
    EXPECT_GT(ball.object().pose.position().x, 1.0f) << "it passed through";
}

TEST_F(ContactTest, ATriggerRidingABodySensesStaticCollidersAndReportsTheBody) {
    wall("Wall", {2.0f, 0.0f, 0.0f}, {0.2f, 2.0f, 2.0f});
    engine::RigidBody& carrier = ball("Carrier", {0.0f, 0.0f, 0.0f});
    engine::SceneObject& sensor = object("Sensor", {0.0f, 0.0f, 0.0f}, &carrier.object());
    // The sensor has no body of its own and rides on the carrier's, so the wall hears of the
    // carrier and not of the sensor.
    auto* field = sensor.addComponent<engine::SphereCollider>();
    field->setRadius(0.5f);
    field->setTrigger(true);
    auto* wallLog = world().findRoot("Wall")->addComponent<ContactLog>();
    carrier.setVelocity({3.0f, 0.0f, 0.0f});
    // After 0.5 s the carrier is at x = 1.5 and the sensor's radius of 0.5 reaches 2.0, past the
    // wall's face at 1.9.
    steps(25);
    EXPECT_EQ(wallLog->triggers, std::vector<std::string>{"Carrier"});
    EXPECT_TRUE(wallLog->contacts.empty()) << "the carrier's own small ball has not reached the wall yet";
}

TEST_F(ContactTest, StaticTriggersDoNotSenseStaticColliders) {
    engine::SceneObject& gate = wall("Gate", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    gate.find<engine::BoxCollider>()->setTrigger(true);
    auto* log = gate.addComponent<ContactLog>();
    // The two boxes overlap from -0.3 to 0.5, but neither has a body, and such a pair is not
    // reported.
    wall("Block", {0.2f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    steps(5);
    EXPECT_TRUE(log->triggers.empty());
}

// Layer 17 holds knocked-out characters; a matrix entry keeps them from a striker's layer.
struct LayerCase {
    const char* name;
    int ballLayer, wallLayer;
    bool separate;
    bool touches;
};

class LayerTest : public testing_support::PhysicsFixture, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerTest, TheMatrixDecidesWhichPairsTouch) {
    const LayerCase& test = GetParam();
    // Both layers may be the same one, as with 17 and 17, which keeps objects within that layer
    // apart.
    if (test.separate)
        physics().setLayersCollide(test.ballLayer, test.wallLayer, false);
    engine::SceneObject& target = wall("Target", {0.0f, 0.0f, 0.0f}, {0.2f, 2.0f, 2.0f});
    target.layer = test.wallLayer;
    engine::RigidBody& ball = this->ball("Ball", {-1.0f, 0.0f, 0.0f});
    ball.object().layer = test.ballLayer;
    auto* log = ball.object().addComponent<ContactLog>();
    ball.setVelocity({10.0f, 0.0f, 0.0f});

    steps(20);

    EXPECT_EQ(log->contacts.size(), test.touches ? 1u : 0u);
    // The ball turns back if it touched and flies on if it did not, so the response is checked
    // along with the report.
    EXPECT_EQ(ball.velocity().x < 0.0f, test.touches);
}

INSTANTIATE_TEST_SUITE_P(Layers, LayerTest,
                         ::testing::Values(LayerCase{"SameLayer", 0, 0, false, true},
                                           LayerCase{"OtherLayers", 3, 17, false, true},
                                           LayerCase{"SeparatedPair", 3, 17, true, false},
                                           LayerCase{"SeparatedWithinOneLayer", 17, 17, true, false},
                                           LayerCase{"SeparationOfAnotherPair", 3, 17, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, MovingAnObjectToASeparatedLayerTakesEffectAtTheNextStep) {
    physics().setLayersCollide(0, 17, false);
    wall("Target", {0.0f, 0.0f, 0.0f}, {0.2f, 2.0f, 2.0f});
    engine::RigidBody& ball = this->ball("Ball", {-1.0f, 0.0f, 0.0f});
    // This step runs the ball on its first layer, so the change below applies to a body already
    // being simulated.
    steps(1);
    ball.object().layer = 17;
    ball.setVelocity({10.0f, 0.0f, 0.0f});
    steps(20);
    // A ball that still met the target would be turned back at its near face, at x = -0.1.
    EXPECT_GT(ball.object().pose.position().x, 0.5f);
}

TEST_F(ContactTest, DestroyedReceiversHearNothingAndLeaveNoPairBehind) {
    wall("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    engine::RigidBody& crate = ball("Crate", {0.0f, 0.5f, 0.0f}, 0.25f);
    crate.setUsesGravity(true);
    auto* log = crate.object().addComponent<ContactLog>();
    steps(30);
    ASSERT_EQ(log->contacts.size(), 1u);
    // The log goes with the crate, so it must not be read from here on.
    world().destroy(crate.object());
    steps(5);
    // Only the floor remains. The steps before this ran with a contact pair whose one party was
    // gone.
    EXPECT_EQ(physics().objectCount(), 1);
}

} // namespace
