/*
 * Plays small hand-made clips on a few bones and reads the poses, states and event calls back
 * after whole frames. Clips come from slide(), which the fixture's asset() combines into a
 * controller with the states Idle, Kick and Walk and adds to the world's library under a name;
 * setting AnimationController::controller to that name makes it play. The look-at tests turn a
 * head and spine on top of the animation. The tests at the end go without the fixture and cover
 * rotation sampling, ClipPlayer, and the reading of clips and controllers from JSON with the
 * problems it reports.
 */
#include "engine/animation/AnimationController.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "support/CaseNames.h"
#include "support/TestWorld.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using engine::AnimationClip;
using engine::AnimationController;
using engine::AnimationLibrary;
using engine::ControllerAsset;
using engine::SceneObject;

// Counts the animation events that reach it.
class EventProbe : public engine::Component {
public:
    int calls = 0;
    int lastArgument = -1;
    void hit(int argument) {
        ++calls;
        lastArgument = argument;
    }
    // Registers the type through the initializer of a static, which runs once although every test
    // builds a new fixture. The comma expression throws the registration's result away and stores
    // true.
    static void registerOnce() {
        static bool done = (engine::TypeRegistry::instance()
                                .add<EventProbe>("AnimationEventProbe")
                                .method("hit", &EventProbe::hit),
                            true);
        (void)done;
    }
};

// Sets its controller's look-at every pass while `active`.
class Looker : public engine::Component, public engine::LookAtListener {
public:
    // While false the passes are still counted, but no look-at is set.
    bool active = true;
    float weight = 1.0f;
    glm::vec3 target{0.0f};
    int passes = 0;
    void onLookAtPass(AnimationController& controller) override {
        ++passes;
        if (!active)
            return;
        controller.setLookAtWeight(weight);
        controller.setLookAtPosition(target);
    }
};

// A clip moving `path` from `from` to `to` in x over `length` seconds.
std::shared_ptr<AnimationClip> slide(std::string path, float length, float from, float to, bool loop = true) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = length;
    clip->loop = loop;
    // Two position keys, at time 0 and at the end, with y and z held at 0. Equal `from` and `to`
    // give a standing pose: slide("Hips", 1, 5, 5) holds the hips at x = 5.
    clip->curves.push_back({std::move(path), {{0.0f, {from, 0, 0}}, {length, {to, 0, 0}}}, {}});
    return clip;
}

class AnimationControllerTest : public ::testing::Test {
protected:
    AnimationControllerTest() {
        // The clips name their event method as text, so "hit" has to be registered before an event
        // can reach the probe.
        EventProbe::registerOnce();
        root.addComponent<EventProbe>();
        animator = root.addComponent<AnimationController>();
    }

    // Idle (x stays 0) and Kick (x from 0 to 1 over 0.5 s, once); Kick on "Throw", back at its end;
    // Walk blends Still (x = 0) and Far (x = 10) along "speed".
    std::shared_ptr<ControllerAsset> asset(const std::string& name) {
        auto made = std::make_shared<ControllerAsset>();
        made->name = name;
        made->parameters = {{"Throw", engine::AnimationParameter::Kind::Trigger, 0.0f},
                            {"speed", engine::AnimationParameter::Kind::Float, 0.0f}};
        // Passes over x = 0.5 at 0.25 s, the moment its event calls hit(7). It does not loop, so
        // it has an end at which the state can return.
        auto kick = slide("Hips", 0.5f, 0.0f, 1.0f, false);
        kick->events.push_back({0.25f, "hit", 7});
        made->states.push_back({"Idle", slide("Hips", 1.0f, 0.0f, 0.0f), -1, {}, 1.0f});
        made->states.push_back({"Kick", kick, -1, {}, 1.0f});
        // Walk has no clip of its own. The 1 is the index of "speed" in the parameters above,
        // where the plain states have -1, and each blend point pairs a value of it with a clip.
        made->states.push_back(
            {"Walk",
             nullptr,
             1,
             {{0.0f, slide("Hips", 1.0f, 0.0f, 0.0f)}, {1.0f, slide("Hips", 1.0f, 10.0f, 10.0f)}},
             1.0f});
        // Each entry reads from, to, trigger: state 0 goes to state 1 on parameter 0 ("Throw"),
        // and state 1 returns to 0 with -1 for no trigger, which means at the clip's end.
        made->transitions = {{0, 1, 0}, {1, 0, -1}};
        // Gathers the bones from the clips of the states, so it must run after all states are in
        // and before the library gets the asset as const.
        made->collectBonePaths();
        test.world().animations().add(name, std::shared_ptr<const ControllerAsset>(made));
        return made;
    }

    float hipsX() const { return hips.pose.localPosition().x; }

    // The members below are built from this one in order of declaration, so it has to stay first.
    testing_support::TestWorld test;
    engine::Host& world = test.world();
    SceneObject& root = world.createObject("Character");
    SceneObject& hips = world.createObject("Hips", &root);
    AnimationController* animator = nullptr;
};

TEST_F(AnimationControllerTest, ATriggerPlaysItsStateWhichReturnsAtItsEndAndCallsItsEventOnce) {
    asset("test/kick");
    animator->controller = "test/kick";
    // Lets the controller take up its asset and enter its first state before the trigger is set.
    test.step();
    EXPECT_EQ(animator->state, "Idle");
    animator->setTrigger("Throw");
    test.stepSeconds(0.3f);
    EXPECT_EQ(animator->state, "Kick");
    // 0.3 s into a slide of 0.5 s gives x = 0.3 / 0.5 = 0.6. One frame moves x by about 0.033, so
    // the tolerance allows for being a frame off.
    EXPECT_NEAR(hipsX(), 0.6f, 0.05f);
    auto* probe = root.find<EventProbe>();
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(probe->lastArgument, 7);
    // 0.6 s in total is past the end of Kick, so Idle is back, and the event must not have fired a
    // second time.
    test.stepSeconds(0.3f);
    EXPECT_EQ(animator->state, "Idle");
    EXPECT_EQ(probe->calls, 1);
}

TEST_F(AnimationControllerTest, PlayingTheStateThatPlaysStartsItAgain) {
    asset("test/again");
    animator->controller = "test/again";
    animator->play("Kick");
    test.stepSeconds(0.4f);
    float late = hipsX();
    animator->play("Kick");
    test.step();
    // At 0.4 s x is about 0.8. One frame after a restart it is about 0.03, far below a quarter of
    // that, while without a restart it would have grown.
    EXPECT_LT(hipsX(), late / 4.0f);
    // The first run passed the event at 0.25 s; the second has only just begun.
    EXPECT_EQ(root.find<EventProbe>()->calls, 1);
}

// The physics world moves kinematic bodies to where the animation put their objects.
TEST_F(AnimationControllerTest, KinematicBodiesFollowTheAnimatedBones) {
    asset("test/follow");
    hips.addComponent<engine::SphereCollider>()->setRadius(0.2f);
    hips.addComponent<engine::RigidBody>()->setKinematic(true);
    animator->controller = "test/follow";
    animator->play("Walk");
    animator->setFloat("speed", 1.0f); // the hips stand at x = 10
    // Long enough for several physics steps, which carry the body to its bone.
    test.stepSeconds(0.1f);
    // Shot straight down at x = 10, the ray can only hit if the body has left its starting place
    // at x = 0. It meets the sphere at its top, one radius of 0.2 above the centre.
    auto hit = world.physics().rayCast({10.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &hips);
    EXPECT_NEAR(hit->point.y, 0.2f, 1e-3f);
}

// Far stands at x = 10 and Still at 0, so the expected x is ten times the speed held between 0 and
// 1: 0.3 gives 3, and 2 gives 10.
struct BlendCase {
    float speed;
    float x;
};

class AnimationBlendTest : public AnimationControllerTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(AnimationBlendTest, AFloatMixesTheClipsAroundItAndClampsOutsideThePoints) {
    asset("test/blend");
    animator->controller = "test/blend";
    animator->play("Walk");
    animator->setFloat("speed", GetParam().speed);
    test.step();
    EXPECT_NEAR(hipsX(), GetParam().x, 1e-4f);
    // Clamping applies to the blend alone; the parameter keeps the value it was given.
    EXPECT_EQ(animator->getFloat("speed"), GetParam().speed);
}

INSTANTIATE_TEST_SUITE_P(Points, AnimationBlendTest,
                         ::testing::Values(BlendCase{-1.0f, 0.0f}, BlendCase{0.0f, 0.0f},
                                           BlendCase{0.3f, 3.0f}, BlendCase{1.0f, 10.0f},
                                           BlendCase{2.0f, 10.0f}),
                         [](const auto& info) {
                             return "Speed" + testing_support::nameOf(info.param.speed);
                         });

TEST_F(AnimationControllerTest, DisabledItLeavesTheBonesAndANewAssetTakesOverOnTheNextFrame) {
    asset("test/first");
    auto second = std::make_shared<ControllerAsset>();
    second->states.push_back({"Out", slide("Hips", 1.0f, 5.0f, 5.0f), -1, {}, 1.0f});
    second->collectBonePaths();
    test.world().animations().add("test/second", std::shared_ptr<const ControllerAsset>(second));

    animator->controller = "test/first";
    animator->play("Walk");
    animator->setFloat("speed", 1.0f);
    test.step();
    animator->setEnabled(false);
    // A place that no clip of this test puts the hips, so a write by the disabled controller would
    // show.
    hips.pose.setLocalPosition({-3.0f, 0.0f, 0.0f});
    test.step(3);
    EXPECT_EQ(hipsX(), -3.0f);

    animator->setEnabled(true);
    animator->controller = "test/second";
    test.step();
    // The new asset has no Walk, so the controller starts in the new asset's first state.
    EXPECT_EQ(animator->state, "Out");
    EXPECT_FLOAT_EQ(hipsX(), 5.0f);
}

// A bone whose life ended (taken back by a pool, or destroyed) is no longer posed, however many
// frames the controller played it before; the other bones play on.
TEST_F(AnimationControllerTest, ABoneWhoseLifeEndedIsNoLongerPosed) {
    auto clip = slide("Hips", 1.0f, 5.0f, 5.0f);
    // Moves the hand's curve into the same clip, so that one state poses both bones. Paths run
    // from the controller's object down, hence "Hips/Hand".
    clip->curves.push_back(slide("Hips/Hand", 1.0f, 2.0f, 2.0f)->curves[0]);
    auto asset = std::make_shared<ControllerAsset>();
    asset->states.push_back({"Out", clip, -1, {}, 1.0f});
    asset->collectBonePaths();
    test.world().animations().add("test/ended", std::shared_ptr<const ControllerAsset>(asset));
    SceneObject& hand = world.createObject("Hand", &hips);
    animator->controller = "test/ended";
    // Several frames let the controller find and pose both bones before one of them is taken away.
    test.step(3);
    ASSERT_FLOAT_EQ(hipsX(), 5.0f);
    ASSERT_FLOAT_EQ(hand.pose.localPosition().x, 2.0f);

    // Away from the clip's x = 5, so that any further write to the hips shows up.
    hips.pose.setLocalPosition({-3.0f, 0.0f, 0.0f});
    // The object stays in the tree under the same name, as it would in a pool, so neither a null
    // check nor a search by name would tell that its old life is over.
    hips.beginNewLife();
    test.step(2);
    EXPECT_EQ(hipsX(), -3.0f);

    hand.pose.setLocalPosition({-3.0f, 0.0f, 0.0f});
    world.destroy(hand); // gone at the end of the frame; a write after that is a use after free
    // The first of these frames ends with the destruction, and the second runs the controller
    // without the bone.
    test.step(2);
    EXPECT_EQ(hipsX(), -3.0f);
}
TEST_F(AnimationControllerTest, UnknownParametersAndAssetsAreReportedNotFollowed) {
    engine::LogCapture log;
    asset("test/unknown");
    animator->controller = "test/unknown";
    animator->setFloat("nothing", 1.0f);
    // "speed" exists but is a float, so asking for it as a trigger is reported like an unknown
    // name.
    animator->setTrigger("speed");
    EXPECT_EQ(log.count("no float \"nothing\""), 1);
    EXPECT_EQ(log.count("no trigger \"speed\""), 1);
    animator->controller = "test/missing-asset";
    // Three frames with the missing asset must yield one line in the log, not one per frame.
    test.step(3);
    EXPECT_EQ(log.count("missing-asset"), 1);
}

// One look-at setup with the turn expected of the head. The target's angle and the turn differ
// when the weight, the limit or too short a distance holds the head back.
struct LookCase {
    float weight;
    float targetDegrees; // around y, from the head's forward
    float turnedDegrees;
    float distance = 4.0f; // of the target from the head
};

class LookAtTest : public AnimationControllerTest, public ::testing::WithParamInterface<LookCase> {};

// The target lies in the horizontal plane of the head, so the head turns about y alone.
TEST_P(LookAtTest, TheHeadTurnsTowardTheTargetAsFarAsTheWeightAndLimitAllow) {
    asset("test/look");
    // No clip of the asset has a curve for these two bones, so any turn measured below comes from
    // the look-at.
    SceneObject& spine = world.createObject("Spine1", &hips);
    SceneObject& head = world.createObject("Head", &spine);
    head.pose.setLocalPosition({0.0f, 0.3f, 0.0f});
    animator->controller = "test/look";
    animator->lookAtHead = &head;
    animator->lookAtSpine = &spine;
    auto* looker = root.addComponent<Looker>();
    looker->weight = GetParam().weight;
    float radians = glm::radians(GetParam().targetDegrees);
    // Angle 0 lies along +z, the head's forward. For 40 degrees at distance 4 the offset is about
    // (2.57, 0, 3.06). The height stays that of the head, so no nodding is asked for.
    looker->target =
        head.pose.position() + GetParam().distance * glm::vec3(std::sin(radians), 0.0f, std::cos(radians));

    for (int frame = 0; frame < 3; ++frame) { // the turn must not grow frame after frame
        test.step();
        glm::vec3 forward = head.pose.rotation() * glm::vec3(0, 0, 1);
        // The inverse of how the target was placed: atan2(x, z) gives the angle around y from +z.
        float turned = glm::degrees(std::atan2(forward.x, forward.z));
        EXPECT_NEAR(turned, GetParam().turnedDegrees, 0.5f) << "frame " << frame;
    }
    glm::vec3 spineForward = spine.pose.rotation() * glm::vec3(0, 0, 1);
    // The spine turns by its fixed share of the head's whole angle.
    EXPECT_NEAR(glm::degrees(std::atan2(spineForward.x, spineForward.z)),
                GetParam().turnedDegrees * AnimationController::spineShare, 0.5f);

    // The looker is still called but sets nothing. One frame is enough for the turn to vanish, so
    // a look-at holds only for the pass in which it is set.
    looker->active = false;
    test.step();
    EXPECT_NEAR(glm::dot(head.pose.rotation() * glm::vec3(0, 0, 1), glm::vec3(0, 0, 1)), 1.0f, 1e-5f)
        << "without a look-at the head is back where the animation put it";
}

// The controller keeps its listeners between frames; a component added or removed later changes them.
TEST_F(AnimationControllerTest, ListenersAddedOrRemovedAfterTheFirstPassAreHeardOrLeftOut) {
    asset("test/look");
    animator->controller = "test/look";
    // Runs once with no listener present, so that the looker added next is a change to a list
    // already made.
    test.step();
    auto* first = root.addComponent<Looker>();
    test.step();
    EXPECT_EQ(first->passes, 1) << "heard from the pass after it was added";
    world.destroy(*first);
    test.step(); // removed at the end of this frame, after its last pass
    auto* second = root.addComponent<Looker>();
    // Two frames give two passes: the newcomer is heard at once although the listeners changed
    // twice.
    test.step(2);
    EXPECT_EQ(second->passes, 2);
}

INSTANTIATE_TEST_SUITE_P(Weights, LookAtTest,
                         ::testing::Values(LookCase{1.0f, 40.0f, 40.0f}, LookCase{0.5f, 40.0f, 20.0f},
                                           LookCase{0.0f, 40.0f, 0.0f}, LookCase{1.0f, -60.0f, -60.0f},
                                           LookCase{1.0f, 120.0f, AnimationController::maxLookAngleDegrees},
                                           // a point on the figure itself, such as the tapped face
                                           LookCase{1.0f, 40.0f, 0.0f, 0.3f}),
                         [](const auto& info) {
                             // The distance belongs in the name because two cases share weight 1
                             // and target 40, and test names within a suite must be unique.
                             return "Weight" + testing_support::nameOf(info.param.weight) + "Target" +
                                    testing_support::nameOf(info.param.targetDegrees) + "At" +
                                    testing_support::nameOf(info.param.distance);
                         });

// Half-way between two rotation keys the bone has turned half-way, along the shorter arc also
// when the later key is stored with the opposite sign (the same rotation).
TEST(AnimationClipTest, ARotationBetweenKeysTurnsHalfWayAlongTheShorterArc) {
    glm::quat end = glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 1, 0));
    glm::quat halfWay = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    // Both signs describe the same turn, but the negated key has a negative dot product with the
    // first one. Mixing the two without flipping a sign would take the long way round, 300 degrees
    // instead of 60.
    for (glm::quat stored : {end, -end}) {
        std::vector<engine::Keyframe<glm::quat>> keys{{0.0f, glm::quat(1, 0, 0, 0)}, {1.0f, stored}};
        glm::quat sampled = AnimationClip::sample(keys, 0.5f);
        // Takes the absolute value because the sample may come out with either sign and still be
        // the right rotation.
        EXPECT_NEAR(std::abs(glm::dot(sampled, halfWay)), 1.0f, 1e-6f);
        // Only a quaternion of length 1 is a pure rotation, so the mix of two keys has to be
        // brought to unit length.
        EXPECT_NEAR(glm::length(sampled), 1.0f, 1e-6f);
    }
}

TEST(ClipPlayerTest, AKickMovesTheObjectFromWhereItStoodAndPutsItBackAtTheEnd) {
    testing_support::TestWorld test;
    // The empty path stands for the player's own object, so the clip moves the camera and not a
    // child.
    test.world().animations().add("test/kick-clip",
                                  std::shared_ptr<const AnimationClip>(slide("", 0.2f, 0.0f, 0.5f, false)));
    SceneObject& camera = test.world().createObject("Camera");
    camera.pose.setLocalPosition({1.0f, 2.0f, 3.0f});
    auto* player = camera.addComponent<engine::ClipPlayer>();
    player->clip = "test/kick-clip";
    player->play();
    test.stepSeconds(0.1f);
    // Halfway through, the clip's x is about 0.25 and is added to the starting 1, giving about
    // 1.25. Had the clip replaced the position, x would be near 0.25 and y would be 0.
    EXPECT_GT(camera.pose.localPosition().x, 1.1f);
    EXPECT_EQ(camera.pose.localPosition().y, 2.0f);
    test.stepSeconds(0.2f);
    EXPECT_FALSE(player->playing());
    // Compared exactly: the old position is put back as it was, with no rounding left over from
    // the offsets.
    EXPECT_EQ(camera.pose.localPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST(AnimationLibraryTest, ReadsClipsAndControllersFromDataAndReportsEveryProblem) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "animation");
    // A rotation key is a time followed by angles in degrees about x, y and z, so the head turns
    // 90 degrees about x within one second.
    std::ofstream(dir / "animation/nod.json") << R"({"kind": "clip", "length": 1, "loop": false,
        "curves": [{"path": "Head", "rotation": [[0, 0, 0, 0], [1, 90, 0, 0]]}],
        "events": [{"time": 0.5, "method": "hit"}]})";
    std::ofstream(dir / "animation/head.json") << R"({"kind": "controller",
        "parameters": [{"name": "go", "type": "trigger"}],
        "states": [{"name": "Rest", "clip": "animation/nod"}, {"name": "Nod", "clip": "animation/nod", "speed": 2}],
        "transitions": [{"from": "any", "to": "Nod", "trigger": "go"}]})";
    // Holds several separate faults in one file, to show that reading goes on after the first and
    // reports each in the order of the file.
    std::ofstream(dir / "animation/broken.json") << R"({"kind": "controller",
        "parameters": ["oops", {"name": "x", "type": "trigger"}],
        "states": [{"name": "A", "clip": "animation/none"}, {"name": "B", "blend": {"parameter": "x", "points": []}}],
        "transitions": [{"from": "A", "to": "C"}]})";
    // 1e39 is valid JSON and fits a double, but lies beyond the largest float, about 3.4e38.
    std::ofstream(dir / "animation/spin.json") << R"({"kind": "clip", "length": 1,
        "curves": [{"path": "Head", "rotation": [[0, 0, 0, 0], [1, 1e39, 0, 0]]}]})";
    std::vector<std::string> problems;
    // The callback refers to `problems`, which is therefore declared first and outlives the
    // library.
    AnimationLibrary library(dir.path(), [&](const std::string& line) { problems.push_back(line); });

    auto head = library.controller("animation/head");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->states[1].speed, 2.0f);
    // "any" in the file is stored as state -1.
    EXPECT_EQ(head->transitions[0].from, -1);
    // Both states play the same clip, yet its bone is listed once.
    EXPECT_EQ(head->bonePaths, std::vector<std::string>{"Head"});
    glm::quat end = AnimationClip::sample(head->states[0].clip->curves[0].rotations, 1.0f);
    EXPECT_NEAR(glm::degrees(glm::angle(end)), 90.0f, 1e-3f);
    EXPECT_TRUE(problems.empty());

    EXPECT_FALSE(library.controller("animation/broken"));
    EXPECT_FALSE(library.controller("animation/broken")) << "parsed once";
    // The list holds the lines of a single reading although the controller was asked for twice, so
    // the failure is remembered. The missing clip accounts for two lines, one for its own file and
    // one for the state that needs it.
    std::vector<std::string> expected = {
        "animation/broken.json: parameters: expected {\"name\": text, \"type\": \"float\" or \"trigger\", "
        "\"default\": number}",
        "animation/none.json: no such data file under " + dir.path().string(),
        "animation/broken.json: states: A: the clip \"animation/none\" cannot be read",
        "animation/broken.json: states: B: blend: no float parameter \"x\"",
        "animation/broken.json: states: B: blend: expected at least one point",
        "animation/broken.json: transitions: no state \"C\""};
    EXPECT_EQ(problems, expected);

    // Leaves the list to the problems of the next file alone.
    problems.clear();
    EXPECT_FALSE(library.clip("animation/spin"))
        << "a key beyond the float range would turn every pose to NaN";
    EXPECT_EQ(problems,
              std::vector<std::string>{"animation/spin.json: curves: Head: rotation: expected numbers "
                                       "within the range of a 32-bit float"});
}

TEST(AnimationLibraryTest, AControllerFileThatIsAFifoOrNestedTooDeepIsRefusedWithItsReason) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "animation");
    // Opening a FIFO for reading normally blocks until someone writes to it, and nobody does here.
    // The kind of file has to be checked first, or the test would hang.
    ASSERT_EQ(::mkfifo((dir / "animation/fifo.json").c_str(), 0644), 0);
    // Far beyond the limit of 96 levels; a parser that calls itself for each level could run out
    // of stack on such input instead of reporting it.
    std::ofstream(dir / "animation/deep.json") << std::string(100000, '[') + std::string(100000, ']');
    std::vector<std::string> problems;
    AnimationLibrary library(dir.path(), [&](const std::string& line) { problems.push_back(line); });
    EXPECT_FALSE(library.controller("animation/fifo"));
    EXPECT_FALSE(library.controller("animation/deep"));
    EXPECT_EQ(problems, (std::vector<std::string>{"animation/fifo.json: not a regular file (a FIFO)",
                                                  "animation/deep.json: nested deeper than 96 levels"}));
}

} // namespace
