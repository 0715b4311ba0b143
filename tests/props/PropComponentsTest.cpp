/*
 * Puts single prop components into a small test world and checks what they do to the objects they
 * refer to: dropping apples, sending bodies back, spinning, pushing, choosing skins, renaming and
 * stopping animations. Apart from the blast rate test, which builds two worlds of its own, the
 * tests create objects through the physics fixture, hand the component its references, run frames
 * and then read back poses, flags and velocities. References are filled in before the first step,
 * because the components act on them as frames run. The arm skin is not a field: it travels
 * through the static GlobalThread::PunchIndex, which has to be set first.
 */
#include "app/GameTypes.h"
#include "engine/Host.h"
#include "engine/SceneObject.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game_core/GlobalThread.h"
#include "props/AppleManager.h"
#include "props/AutoRotater.h"
#include "props/ObjectFollower.h"
#include "props/OndisableOnSomething.h"
#include "props/SphereCastForce.h"
#include "props/TestScript.h"
#include "props/animfalse.h"
#include "props/resetinsectpos.h"
#include "support/CaseNames.h"
#include "support/PhysicsFixture.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using engine::SceneObject;

// The base fixture is built first and the game types are registered after it, but before any test
// body runs, so tests can add game components straight away.
class PropComponentTest : public testing_support::PhysicsFixture {
protected:
    PropComponentTest() { app::registerGameTypes(); }

    // Converts game time to a frame count by dividing by the test world's frame length. The result
    // may be fractional; a caller that needs whole frames truncates it.
    float frames(float seconds) { return seconds / testing_support::TestWorld::frameSeconds; }
};

TEST_F(PropComponentTest, AnAppleManagerWithoutApplesWaitsOnceAndEnds) {
    auto* apples = object("Tree", {0.0f, 0.0f, 0.0f}).addComponent<game::AppleManager>();
    test.step();
    EXPECT_TRUE(apples->infi) << "the first wait is still under way";
    // Together with the first step this outlasts the opening wait. With an empty array there is no
    // apple to advance to, so the index has to stay at 0 while the flag drops.
    test.stepSeconds(3.1f);
    EXPECT_FALSE(apples->infi);
    EXPECT_EQ(apples->index, 0);
}

TEST_F(PropComponentTest, ApplesDropOneAtATimeInArrayOrder) {
    auto* apples = object("Tree", {0.0f, 0.0f, 0.0f}).addComponent<game::AppleManager>();
    engine::RigidBody& first = ball("First", {0.0f, 5.0f, 0.0f});
    engine::RigidBody& second = ball("Second", {1.0f, 5.0f, 0.0f});
    // The array order is what decides the drop order, so First has to come before Second here.
    apples->Apples = {engine::Ref<engine::RigidBody>(&first), engine::Ref<engine::RigidBody>(&second)};
    // Latched over all frames: once both apples have gravity the order can no longer be read from
    // their final state.
    bool secondDroppedFirst = false;
    // Stops as soon as both apples are counted. The 7 s limit turns a manager that stalls into a
    // failed check on the index instead of an endless loop.
    for (int frame = 0; frame < int(frames(7.0f)) && apples->index < 2; ++frame) {
        test.step();
        secondDroppedFirst = secondDroppedFirst || (second.usesGravity() && !first.usesGravity());
    }
    EXPECT_FALSE(secondDroppedFirst);
    EXPECT_EQ(apples->index, 2);
    EXPECT_TRUE(first.usesGravity() && second.usesGravity());
    // The first apple had the whole wait before the second drop to fall, so it must be below its
    // starting height of 5.
    EXPECT_LT(first.object().pose.position().y, 5.0f);
}

// The zone puts back only what enters it by a collider tagged "stomach".
TEST_F(PropComponentTest, TheResetZoneMovesOnlyStomachsBackToItsPoint) {
    SceneObject& zone = object("Zone", {0.0f, 0.0f, 0.0f});
    auto* trigger = zone.addComponent<engine::BoxCollider>();
    trigger->setSize({2.0f, 1.0f, 2.0f});
    trigger->setTrigger(true);
    zone.addComponent<game::resetinsectpos>()->newPos =
        engine::Ref<SceneObject>(&object("Point", {5.0f, 3.0f, 0.0f}));
    // Both balls start above the box and inside its width, at x 0 and -0.5, so they move down into
    // the same trigger and differ in their tag.
    engine::RigidBody& stomach = ball("Stomach", {0.0f, 1.5f, 0.0f});
    stomach.object().tag = "stomach";
    engine::RigidBody& other = ball("Other", {-0.5f, 1.5f, 0.0f});
    for (engine::RigidBody* body : {&stomach, &other})
        body->setVelocity({0.0f, -3.0f, 0.0f});
    steps(30);
    // The ball started at x 0 and its velocity is vertical, so an x above 4 can only come from
    // being moved to the point at x 5.
    EXPECT_GT(stomach.object().pose.position().x, 4.0f);
    // Being below the zone's centre proves that the untagged ball really went through the trigger;
    // an unchanged x alone would also hold for a ball that missed it.
    EXPECT_LT(other.object().pose.position().y, 0.0f) << "passes through the zone";
    EXPECT_FLOAT_EQ(other.object().pose.position().x, -0.5f);
}

// The configured speed is 3 degrees a frame. An unscaled spin keeps that at any time scale, while
// a scaled one is multiplied: 3 * 0.5 = 1.5 degrees.
struct RotaterCase {
    const char* label;
    bool scaledTime;
    float timeScale;
    float expectedDegreesPerFrame;
};

class AutoRotaterTest : public PropComponentTest, public ::testing::WithParamInterface<RotaterCase> {};

// The spin is per frame; only a scaled spin follows the game's time scale.
TEST_P(AutoRotaterTest, SpinsByItsSpeedEachFrameAboutTheObjectsOwnAxis) {
    SceneObject& spinner = object("Spinner", {0.0f, 0.0f, 0.0f});
    // Tilting the object by 90 degrees separates its own Y axis from the world's. Without the
    // tilt, a spin about the wrong one of the two would give the same result.
    spinner.pose.setLocalEulerDegrees({90.0f, 0.0f, 0.0f});
    glm::quat start = spinner.pose.localRotation();
    auto* rotater = object("Rotater", {0.0f, 0.0f, 0.0f}).addComponent<game::AutoRotater>();
    rotater->RotateObjcets = {
        {engine::Ref<SceneObject>(&spinner), {0.0f, 3.0f, 0.0f}, GetParam().scaledTime}};
    world().time().setTimeScale(GetParam().timeScale);
    test.step(10);
    float expected = GetParam().expectedDegreesPerFrame * 10.0f;
    // Multiplying the turn on the right applies it in the object's own frame. Over 10 frames the
    // cases expect 30, 15 and 30 degrees.
    glm::quat turned = start * glm::angleAxis(glm::radians(expected), glm::vec3(0.0f, 1.0f, 0.0f));
    // A quaternion and its negative describe the same rotation, hence the absolute value. A dot
    // product above 0.99999 allows about half a degree of error.
    EXPECT_GT(std::abs(glm::dot(spinner.pose.localRotation(), turned)), 0.99999f);
}

INSTANTIATE_TEST_SUITE_P(Spins, AutoRotaterTest,
                         ::testing::Values(RotaterCase{"Unscaled", false, 0.5f, 3.0f},
                                           RotaterCase{"ScaledAtHalfSpeed", true, 0.5f, 1.5f},
                                           RotaterCase{"ScaledAtFullSpeed", true, 1.0f, 3.0f}),
                         [](const auto& info) { return std::string(info.param.label); });

// The push repeats every frame for 2 s, so a body above it gathers more at a higher frame rate.
// Two worlds in turn, so not on the fixture's.
TEST(PropBlastRateTest, TheBlastPushesEveryFrameForTwoSeconds) {
    app::registerGameTypes();
    // Runs the same blast in a fresh world at the given frame length and returns the upward speed
    // the body has gathered. A new world for each run keeps the first run's push time and velocity
    // out of the second.
    auto gathered = [](float frameSeconds) {
        testing_support::TestWorld run;
        SceneObject& pad = run.world().createObject("Pad");
        auto* blast = pad.addComponent<game::SphereCastForce>();
        blast->layerMask = engine::allLayers;
        blast->castDistance = 50.0f;
        SceneObject& heavy = run.world().createObject("Heavy");
        heavy.pose.setPosition({0.0f, 2.0f, 0.0f});
        heavy.addComponent<engine::SphereCollider>()->setRadius(0.3f);
        auto* body = heavy.addComponent<engine::RigidBody>();
        // Without gravity the push is the one source of vertical speed. The large mass keeps that
        // speed near 1 unit per second, so the body stays well within the cast distance of 50 for
        // the whole run.
        body->setUsesGravity(false);
        body->setMass(1000.0f);
        // Half a second more than the push lasts, so the flag checked below has had time to drop.
        for (float time = 0.0f; time < 2.5f; time += frameSeconds)
            run.world().advanceFrame(frameSeconds);
        EXPECT_FALSE(blast->canaddforce);
        return body->velocity().y;
    };
    float at60 = gathered(1.0f / 60.0f), at30 = gathered(1.0f / 30.0f);
    // An impulse of 10 on each of 120 frames, divided by the mass of 1000, gives 1.2. One frame
    // adds 0.01, so the tolerance forgives about three frames at the edges of the 2 s.
    EXPECT_NEAR(at60, 10.0f * 120.0f / 1000.0f, 0.03f);
    // At 30 frames a second there are 60 pushes and a speed of about 0.6, half as much.
    EXPECT_NEAR(at60 / at30, 2.0f, 0.1f);
}

TEST_F(PropComponentTest, ABlastMasksOutLayersItDoesNotName) {
    auto* blast = object("Pad", {0.0f, 0.0f, 0.0f}).addComponent<game::SphereCastForce>();
    // The mask holds layer 3 alone while the ball is put on layer 4, directly above the pad where
    // an unmasked push would reach it.
    blast->layerMask = engine::layerBit(3);
    engine::RigidBody& onOtherLayer = ball("Other Layer", {0.0f, 2.0f, 0.0f}, 0.3f);
    onOtherLayer.object().layer = 4;
    test.step(10);
    // Compared exactly, so even one frame's push would fail the test.
    EXPECT_EQ(onOtherLayer.velocity(), glm::vec3(0.0f));
}

// What one stored skin index must lead to. The entries of foreArmsShown follow the order of the
// three forearm models; skin 4 leaves the model at index 1 shown and skin 5 the one at index 2,
// while the other skins tested leave all three shown.
struct PropSkinCase {
    int punchIndex;
    bool punchShown;
    std::vector<bool> foreArmsShown;
};

class ObjectFollowerTest : public PropComponentTest, public ::testing::WithParamInterface<PropSkinCase> {};

// Six arm skins, each with its face and forearm material; skins 4 and 5 have forearm models of their own.
TEST_P(ObjectFollowerTest, ShowsTheStoredSkinAndKeepsItsFaceAtItsPoint) {
    game::GlobalThread::PunchIndex(GetParam().punchIndex);
    auto* arm = object("Arm", {0.0f, 0.0f, 0.0f}).addComponent<game::ObjectFollower>();
    arm->ForeArmMesh =
        engine::Ref<engine::MeshRenderer>(object("Forearm", {}).addComponent<engine::MeshRenderer>());
    SceneObject& point = object("Fist", {1.0f, 2.0f, 3.0f});
    for (int skin = 0; skin < 6; ++skin) {
        SceneObject& face = object("Face " + std::to_string(skin), {});
        // Faces start hidden, so a face found active later was shown by the follower.
        face.setActive(false);
        arm->Face.emplace_back(&face);
        arm->ObjectToFollow.push_back({engine::Ref<SceneObject>(&point), {0.0f, 0.5f, 0.0f}});
        arm->ForeArmMat.push_back({"skin " + std::to_string(skin)});
    }
    for (int model = 0; model < 3; ++model)
        arm->ForeArms.emplace_back(&object("Forearm Model " + std::to_string(model), {}));
    SceneObject& punch = object("Punch", {});
    punch.setActive(false);
    arm->Punch_1 = engine::Ref<SceneObject>(&punch);

    // The point is moved between two steps, so the final check needs the face to follow a moving
    // target and not just to be placed once.
    test.step();
    point.pose.setPosition({-1.0f, 0.0f, 0.0f});
    test.step();

    size_t skin = size_t(GetParam().punchIndex);
    for (size_t face = 0; face < 6; ++face)
        EXPECT_EQ(arm->Face[face]->activeSelf(), face == skin) << face;
    EXPECT_EQ(arm->ForeArmMesh->material.name, "skin " + std::to_string(skin));
    EXPECT_EQ(punch.activeSelf(), GetParam().punchShown);
    for (size_t model = 0; model < 3; ++model)
        EXPECT_EQ(arm->ForeArms[model]->activeSelf(), GetParam().foreArmsShown[model]) << model;
    // The point's new position (-1, 0, 0) plus the offset (0, 0.5, 0).
    EXPECT_EQ(arm->Face[skin]->pose.position(), glm::vec3(-1.0f, 0.5f, 0.0f))
        << "follows after the frame ticks";
}

INSTANTIATE_TEST_SUITE_P(Skins, ObjectFollowerTest,
                         ::testing::Values(PropSkinCase{0, true, {true, true, true}},
                                           PropSkinCase{2, false, {true, true, true}},
                                           PropSkinCase{4, false, {false, true, false}},
                                           PropSkinCase{5, false, {false, false, true}}),
                         [](const auto& info) { return "Skin" + std::to_string(info.param.punchIndex); });

TEST_F(PropComponentTest, AnOutOfRangeStoredSkinFallsBackToTheFirst) {
    // Index 9 lies beyond the single face given here, so face 0 must be shown. The follow points,
    // materials and forearm models stay empty, which the follower has to cope with as well.
    game::GlobalThread::PunchIndex(9);
    auto* arm = object("Arm", {0.0f, 0.0f, 0.0f}).addComponent<game::ObjectFollower>();
    SceneObject& face = object("Face", {});
    face.setActive(false);
    arm->Face.emplace_back(&face);
    test.step(2);
    EXPECT_TRUE(face.activeSelf());
}

TEST_F(PropComponentTest, HidingAnObjectShowsItsCounterpartEachTime) {
    SceneObject& shown = object("Shown", {});
    SceneObject& counterpart = object("Counterpart", {});
    counterpart.setActive(false);
    shown.addComponent<game::OndisableOnSomething>()->OnSomething = engine::Ref<SceneObject>(&counterpart);
    test.step();
    EXPECT_FALSE(counterpart.activeSelf());
    for (int round = 0; round < 2; ++round) {
        shown.setActive(false);
        // Checked without a step in between: the counterpart has to appear during the setActive
        // call itself.
        EXPECT_TRUE(counterpart.activeSelf()) << round;
        // Puts both objects back to their starting state, so the second round shows that the
        // reaction is not used up by the first.
        counterpart.setActive(false);
        shown.setActive(true);
    }
}

TEST_F(PropComponentTest, TheTestAidGrowsTheHeadsNameEveryFrameWhileSet) {
    SceneObject& head = object("Head", {});
    auto* aid = object("Aid", {}).addComponent<game::TestScript>();
    aid->Head = engine::Ref<SceneObject>(&head);
    test.step(2);
    EXPECT_EQ(head.name, "Head");
    aid->changename = true;
    test.step(3);
    // One letter is appended per frame while the flag is set, so three frames give three; the two
    // frames before it left the name alone.
    EXPECT_EQ(head.name, "Headaaa");
}

// The switch a clip's event names: a gate's opening clip ends by stopping its own animation.
TEST_F(PropComponentTest, AClipEventBoundToTheSwitchStopsItsAnimation) {
    auto opening = std::make_shared<engine::AnimationClip>();
    opening->length = 0.5f;
    // A looping clip would go on moving the gate, so a stop can only come from the event.
    opening->loop = true;
    opening->curves.push_back({"", {{0.0f, {0.0f, 0.0f, 0.0f}}, {0.5f, {1.0f, 0.0f, 0.0f}}}, {}});
    // The event sits exactly on the clip's end at 0.5 s, so it has to fire even though the loop
    // wraps there.
    opening->events.push_back({0.5f, "offAnim", 0});
    auto gateController = std::make_shared<engine::ControllerAsset>();
    gateController->name = "test/gate";
    gateController->states.push_back({"Open", opening, -1, {}, 1.0f});
    // Runs after the state is added and before the asset is handed over as const.
    gateController->collectBonePaths();
    test.world().animations().add("test/gate",
                                  std::shared_ptr<const engine::ControllerAsset>(gateController));
    SceneObject& gate = object("Gate", {});
    auto* animation = gate.addComponent<engine::AnimationController>();
    animation->controller = "test/gate";
    gate.addComponent<game::animfalse>()->anim = engine::Ref<engine::AnimationController>(animation);
    // 0.3 s is still inside the 0.5 s clip, while the next 0.3 s brings the total to 0.6 s and
    // passes the event.
    test.stepSeconds(0.3f);
    EXPECT_TRUE(animation->enabled());
    test.stepSeconds(0.3f);
    EXPECT_FALSE(animation->enabled()) << "stopped at the end of its first round";
    // The clip moves x from 0 to 1, so an x that stays exactly equal for another 0.3 s shows that
    // the animation no longer writes the pose.
    float stoppedAt = gate.pose.localPosition().x;
    test.stepSeconds(0.3f);
    EXPECT_EQ(gate.pose.localPosition().x, stoppedAt);
}

} // namespace
