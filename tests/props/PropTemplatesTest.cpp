/*
 * Places shipped prop templates in a headless world and checks how they react over time. The bulk
 * is one table-driven test: a case names a template, an optional stimulus, a running time and the
 * outcomes expected of objects below the root. PropScene builds the world and offers the ways to
 * act on a prop: finding a component, calling a method bound by name, or dropping a tagged ball.
 * The tests at the end cover what the table can't express, such as a balloon inside a full level,
 * two balls beside each other, or a path distance that must return to zero.
 */
#include "app/GameTypes.h"
#include "engine/Host.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/animation/AnimationController.h"
#include "engine/data/DataSceneSource.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/path/SplineFollower.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleEffect.h"
#include "game_flow/GamePlayManager.h"
#include "game_flow/UIManager.h"
#include "props/GeneralScript.h"
#include "props/animatorson.h"
#include "props/brickallrb.h"
#include "props/clearchild.h"
#include "props/level13.h"
#include "props/toiletoff.h"
#include "support/GameWorld.h"
#include "support/TestWorld.h"

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using engine::SceneObject;

// What a case expects of one object of the placed prop once its time has run.
enum class PieceOutcome {
    // Looks at the whole chain of parents, since an object with an inactive parent is not shown.
    Active,
    // Looks at the object's own flag, so a hidden parent is not enough to satisfy it.
    Inactive,
    // This and the next two need more than 0.3 units of travel along a world axis, measured from
    // before the first frame.
    Fell,
    Rose,
    MovedForward,
    // Needs more than 10 degrees between the first and last world rotation.
    Turned,
    Dynamic,
    AnimationOn,
    AnimationOff,
    ParentIs
};

// Both paths are looked up before the first frame, so "Plank/Rider" still means the same rider
// after it has left the plank.
struct Expectation {
    std::string path; // below the prop's root; "" for the root
    PieceOutcome outcome;
    std::string parent = ""; // for ParentIs: a path below the root at the start, "-" for the scene root
};

// Declared ahead because a stimulus takes the scene by reference, while the class itself is
// defined further down.
class PropScene;
using Stimulus = std::function<void(PropScene&)>;

struct PropCase {
    const char* label;
    const char* prop;  // the shipped template
    Stimulus stimulus; // what the level does to it after its first frame
    // Two cases can bracket a delay: the water prop runs for 0.8 s with its surface still hidden
    // and for 1.1 s with it shown.
    float seconds;     // then this much game time runs
    std::vector<Expectation> expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label in place of the
// raw bytes of the case.
void PrintTo(const PropCase& propCase, std::ostream* out) {
    *out << propCase.label;
}

// One shipped prop template on a static floor, in a headless world with real physics.
class PropScene {
public:
    explicit PropScene(const char* prop) {
        app::registerGameTypes();
        SceneObject& floor = world().createObject("Floor");
        // A box 1 unit high centred at -0.5 puts the floor's surface at height 0.
        floor.pose.setLocalPosition({0.0f, -0.5f, 0.0f});
        floor.addComponent<engine::BoxCollider>()->setSize({40.0f, 1.0f, 40.0f});
        const engine::Template* source = library.get(prop);
        EXPECT_NE(source, nullptr) << prop;
        root = world().instantiate(*source);
    }

    engine::Host& world() { return test.world(); }

    // Walks down one child per part, so "Broken Toilet/Piece 1" takes two lookups. An empty path
    // has no parts and gives the root; a missing child ends the walk and gives null.
    SceneObject* at(const std::string& path) {
        SceneObject* found = root;
        std::stringstream parts(path);
        for (std::string part; found && std::getline(parts, part, '/');)
            found = found->findChild(part);
        return found;
    }
    template <class T> T& component(const std::string& path) {
        SceneObject* found = at(path);
        EXPECT_NE(found, nullptr) << path;
        T* component = found ? found->find<T>() : nullptr;
        EXPECT_NE(component, nullptr) << path;
        return *component;
    }
    /// Calls the method that scene data binds by `name` on the component of type `type` at `path`.
    void callBound(const std::string& path, const char* type, const char* name) {
        // Goes through the type registry rather than a C++ call, so the test also depends on the
        // method being registered under that name. Components of other types on the object are
        // passed over.
        const engine::ComponentType* registered = engine::TypeRegistry::instance().find(type);
        for (const auto& candidate : at(path)->components())
            if (candidate->type() == registered)
                registered->method(name)->call(*candidate, 0);
    }
    /// A ball of `tag` dropped from just above the object at `path`.
    void dropBall(const std::string& path, const std::string& tag, float height = 0.6f) {
        // The tag also forms the object's name, so a ball tagged "Above" can be found among the
        // scene's roots as "Above Ball".
        SceneObject& ball = world().createObject(tag + " Ball");
        ball.tag = tag;
        ball.pose.setPosition(at(path)->pose.position() + glm::vec3(0.0f, height, 0.0f));
        ball.addComponent<engine::SphereCollider>()->setRadius(0.15f);
        ball.addComponent<engine::RigidBody>()->setMass(0.5f);
    }

    // Declaration order is build order: the scene source needs the library and the world needs the
    // source. On destruction the world goes first, while what it was built on still exists.
    engine::TemplateLibrary library{KNOCKABOUT_CONTENT_DIR};
    engine::DataSceneSource scenes{library};
    testing_support::TestWorld test{&scenes};
    SceneObject* root = nullptr;
};

class PropTemplateTest : public ::testing::TestWithParam<PropCase> {};

// The angle between two rotations, from 0 to 180 degrees. A 90 degree turn gives a dot product of
// about 0.707, whose arc cosine is 45 degrees, doubled to 90. The absolute value treats a
// quaternion and its negative as equal, and the cap at 1 keeps rounding from pushing acos out of
// its range.
float turnDegrees(const glm::quat& from, const glm::quat& to) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(from, to)))));
}

TEST_P(PropTemplateTest, ReactsInARealScene) {
    const PropCase& propCase = GetParam();
    PropScene scene(propCase.prop);
    ASSERT_NE(scene.root, nullptr);
    // Objects are picked before anything moves them to another parent.
    std::vector<engine::Ref<SceneObject>> objects, parents;
    std::vector<glm::vec3> startPositions;
    std::vector<glm::quat> startRotations;
    for (const Expectation& expected : propCase.expected) {
        SceneObject* object = scene.at(expected.path);
        ASSERT_NE(object, nullptr) << expected.path;
        objects.emplace_back(object);
        // The scene root is stood for by a null parent, while an empty path resolves to the prop's
        // own root. "-" and "" are therefore different expectations.
        parents.emplace_back(expected.parent == "-" ? nullptr : scene.at(expected.parent));
        startPositions.push_back(object->pose.position());
        startRotations.push_back(object->pose.rotation());
    }
    // One frame runs before the stimulus, so the prop has started up by the time it is acted on.
    // The start poses above were taken before this frame.
    scene.test.step();
    if (propCase.stimulus)
        propCase.stimulus(scene);
    scene.test.stepSeconds(propCase.seconds);

    for (size_t i = 0; i < propCase.expected.size(); ++i) {
        const Expectation& expected = propCase.expected[i];
        SceneObject* object = objects[i].get();
        // The reference reads as null once its object is destroyed, which stops the test here
        // before the pose is read.
        ASSERT_NE(object, nullptr) << expected.path << " was destroyed";
        glm::vec3 moved = object->pose.position() - startPositions[i];
        // Either lookup may come back null; the outcomes that need a body or an animation assert
        // that it exists.
        auto* body = object->find<engine::RigidBody>();
        auto* animation = object->find<engine::AnimationController>();
        std::string what = "'" + expected.path + "' ";
        switch (expected.outcome) {
        case PieceOutcome::Active:
            EXPECT_TRUE(object->activeInHierarchy()) << what << "is shown";
            break;
        case PieceOutcome::Inactive:
            EXPECT_FALSE(object->activeSelf()) << what << "is hidden";
            break;
        case PieceOutcome::Fell:
            EXPECT_LT(moved.y, -0.3f) << what << "fell";
            break;
        case PieceOutcome::Rose:
            EXPECT_GT(moved.y, 0.3f) << what << "rose";
            break;
        case PieceOutcome::MovedForward:
            EXPECT_GT(moved.z, 0.3f) << what << "moved forward";
            break;
        case PieceOutcome::Turned:
            EXPECT_GT(turnDegrees(startRotations[i], object->pose.rotation()), 10.0f) << what << "turned";
            break;
        case PieceOutcome::Dynamic:
            ASSERT_NE(body, nullptr) << what;
            EXPECT_FALSE(body->kinematic()) << what << "is dynamic";
            break;
        // Both outcomes share one check: the controller's enabled state must equal whether
        // AnimationOn was asked for.
        case PieceOutcome::AnimationOn:
        case PieceOutcome::AnimationOff:
            ASSERT_NE(animation, nullptr) << what;
            EXPECT_EQ(animation->enabled(), expected.outcome == PieceOutcome::AnimationOn)
                << what << "animation";
            break;
        case PieceOutcome::ParentIs:
            EXPECT_EQ(object->parent(), parents[i].get())
                << what << "has the parent '" << expected.parent << "'";
            break;
        }
    }
}

// Lets the lamp run once, then hides the glow itself before switching the root off and on. Since
// the glow's own flag is now false, it can be active again only if the lamp reacts to being shown.
void reshow(PropScene& scene) {
    scene.test.stepSeconds(0.3f);
    scene.at("Glow")->setActive(false);
    scene.root->setActive(false);
    scene.root->setActive(true);
}

// The cases differ only in data: the template, what the level does to it and what must follow.
// The hit reactions call the operations a hit on the prop runs.
INSTANTIATE_TEST_SUITE_P(
    ShippedProps, PropTemplateTest,
    ::testing::Values(
        PropCase{"ApplesDropInTurn",
                 "props/apple-tree",
                 nullptr,
                 10.0f,
                 {{"Apple 1", PieceOutcome::Fell},
                  {"Apple 2", PieceOutcome::Fell},
                  {"Apple 3", PieceOutcome::Fell}}},
        PropCase{"TheHandStopsTheSeesawAndFreesItsRider",
                 "props/seesaw",
                 [](PropScene& s) { s.dropBall("Plank", "Hand"); },
                 1.0f,
                 {{"Plank", PieceOutcome::AnimationOff}, {"Plank/Rider", PieceOutcome::ParentIs, ""}}},
        PropCase{"AnythingElseLeavesTheSeesawRocking",
                 "props/seesaw",
                 [](PropScene& s) { s.dropBall("Plank", "Untagged"); },
                 1.0f,
                 {{"Plank", PieceOutcome::AnimationOn},
                  {"Plank", PieceOutcome::Turned},
                  {"Plank/Rider", PieceOutcome::ParentIs, "Plank"}}},
        PropCase{"ABrokenToiletDropsItsSitter",
                 "props/toilet",
                 [](PropScene& s) { s.component<game::toiletoff>("").breakToilet(); },
                 1.0f,
                 {{"Good Toilet", PieceOutcome::Inactive},
                  {"Broken Toilet", PieceOutcome::Active},
                  {"Broken Toilet", PieceOutcome::ParentIs, "-"},
                  {"Broken Toilet/Piece 1", PieceOutcome::Fell},
                  {"Sitter", PieceOutcome::Dynamic},
                  {"Sitter", PieceOutcome::Fell},
                  {"Sitter", PieceOutcome::ParentIs, "-"}}},
        PropCase{"ReleasedBricksBelongToPhysics",
                 "props/brick-wall",
                 [](PropScene& s) { s.component<game::brickallrb>("").releaseBricks(); },
                 0.5f,
                 {{"Brick 1", PieceOutcome::Dynamic},
                  {"Brick 5", PieceOutcome::Dynamic},
                  {"Brick 9", PieceOutcome::Dynamic}}},
        PropCase{"APoppedBalloonDropsItsBasket",
                 "props/balloon",
                 [](PropScene& s) { s.component<game::level13>("").release(); },
                 1.0f,
                 {{"", PieceOutcome::AnimationOff}, {"Basket", PieceOutcome::Fell}}},
        PropCase{"ShatteredGlassFallsInShards",
                 "props/glass-pane",
                 [](PropScene& s) { s.component<game::GeneralScript>("Glass").shatter(); },
                 1.0f,
                 {{"Glass", PieceOutcome::Inactive},
                  {"Shard 1", PieceOutcome::Fell},
                  {"Shard 4", PieceOutcome::Fell}}},
        PropCase{"WaterShowsItsSurfaceAfterASecond",
                 "props/water",
                 nullptr,
                 1.1f,
                 {{"Surface", PieceOutcome::Active}}},
        PropCase{"WaterHidesItsSurfaceAtFirst",
                 "props/water",
                 nullptr,
                 0.8f,
                 {{"Surface", PieceOutcome::Inactive}}},
        PropCase{"AButtonOpensBothDoors",
                 "props/door-button",
                 [](PropScene& s) { s.component<game::animatorson>("Button").pressButton(); },
                 1.0f,
                 {{"Button", PieceOutcome::AnimationOn},
                  {"Left Door", PieceOutcome::AnimationOn},
                  {"Left Door", PieceOutcome::Turned},
                  {"Right Door", PieceOutcome::Turned}}},
        PropCase{"AHitHorseBoltsAndLeavesItsRider",
                 "props/horse",
                 [](PropScene& s) { s.component<game::clearchild>("Horse").releaseHorse(); },
                 0.5f,
                 {{"Horse", PieceOutcome::Dynamic},
                  {"Horse", PieceOutcome::MovedForward},
                  {"Horse/Rider", PieceOutcome::Dynamic},
                  {"Horse/Rider", PieceOutcome::ParentIs, ""}}},
        PropCase{"AFanTurns", "props/fan", nullptr, 0.5f, {{"", PieceOutcome::Turned}}},
        PropCase{"AWindmillSpins",
                 "props/windmill",
                 nullptr,
                 0.5f,
                 {{"Blades", PieceOutcome::Turned}, {"Vane", PieceOutcome::Turned}}},
        PropCase{"ACrateJumpsWhenShown",
                 "props/jumping-crate",
                 nullptr,
                 0.3f,
                 {{"", PieceOutcome::Rose}, {"", PieceOutcome::MovedForward}}},
        PropCase{"APuffHidesItself", "props/puff", nullptr, 0.3f, {{"", PieceOutcome::Inactive}}},
        PropCase{"APuffHidesItselfAgainWhenShownAgain",
                 "props/puff",
                 [](PropScene& s) {
                     // The puff hides itself during this first run. Showing it again starts a
                     // second one, and the case's own 0.3 s must be enough for it to hide once
                     // more.
                     s.test.stepSeconds(0.3f);
                     s.root->setActive(true);
                 },
                 0.3f,
                 {{"", PieceOutcome::Inactive}}},
        PropCase{
            "ALampGlowsWhenShownAgain", "props/glow-lamp", reshow, 0.1f, {{"Glow", PieceOutcome::Active}}}),
    [](const ::testing::TestParamInfo<PropCase>& info) { return std::string(info.param.label); });

// The blast pad pushes along its own up direction only what stands on it, for its first 2 s.
// A rider stands in the basket: once the balloon pops, basket and rider come down together and stay
// on the roof, where the rider can still be knocked out.
TEST(PropBalloonTest, APoppedBalloonsRiderLandsWithItsBasket) {
    testing_support::GameWorld game;
    game.startGameSceneWithLevel("levels/level18");
    // The level's characters have to be listed before the balloon is released, because the last
    // check counts them.
    game.waitForCharacterList();
    SceneObject* ride = game.uiManager()._templevel->findChild("Balloon Ride");
    ASSERT_NE(ride, nullptr);
    SceneObject* rider = ride->findChild("Basket")->findChild("Aeronaut");
    ASSERT_NE(rider, nullptr);
    // A copy taken before the release, so the later checks compare against where the rider stood
    // in the air.
    const glm::vec3 start = rider->pose.position();
    ride->find<game::level13>()->release();
    game.test().stepSeconds(3.0f);
    const glm::vec3 landed = rider->pose.position();
    EXPECT_LT(landed.y, start.y - 0.5f) << "the basket came down";
    // A rider that slid off or fell through the roof would end up lower than this.
    EXPECT_GT(landed.y, -1.2f) << "and stands on the roof";
    // Measured over x and z alone, so the drop itself does not count as drifting away.
    EXPECT_LT(glm::distance(glm::vec2(landed.x, landed.z), glm::vec2(start.x, start.z)), 1.0f)
        << "below where the balloon was";
    // Both characters must still be in the list after the landing.
    EXPECT_EQ(game.levelManager().RagDollsData->size(), 2u) << "the landing knocked nobody out";
}

TEST(PropBlastTest, TheBlastPadThrowsABallAboveItButNotOneBeside) {
    PropScene scene("props/blast-pad");
    scene.dropBall("", "Above", 0.3f);
    scene.dropBall("", "Beside", 0.3f);
    SceneObject* besideBall = scene.world().findRoot("Beside Ball");
    // Both balls are dropped at the same spot, so this one is moved 3 units aside before any frame
    // runs and the two cannot collide.
    besideBall->pose.setPosition(scene.root->pose.position() + glm::vec3(3.0f, 0.3f, 0.0f));
    SceneObject* aboveBall = scene.world().findRoot("Above Ball");
    scene.test.stepSeconds(0.5f);
    // From a start 0.3 above the pad, a height over 2 after half a second takes a push. The ball
    // beside has to end below that starting height, as one that just falls does.
    EXPECT_GT(aboveBall->pose.position().y, 2.0f);
    EXPECT_LT(besideBall->pose.position().y, 0.3f);
}

// An event rewinds the path rider to the start of its path.
TEST(PropPathTest, ResetSendsTheRiderBackToTheStartOfItsPath) {
    PropScene scene("props/path-rider");
    scene.test.stepSeconds(1.0f);
    auto& follower = scene.component<engine::SplineFollower>("Rider");
    // Shows that there is something to rewind: after one second the rider is about 1 unit along
    // its path.
    EXPECT_NEAR(follower.distance(), 1.0f, 0.05f);
    scene.callBound("Rider", "ResetSpline", "Reset_sPline");
    // Read right after the call, with no step between, as another frame would move the rider on
    // again.
    EXPECT_EQ(follower.distance(), 0.0f);
}

// The splash is bound to an animation event; it shows and plays the effect.
TEST(PropWaterTest, TheBoundSplashShowsAndPlaysItsEffect) {
    PropScene scene("props/water");
    scene.test.step();
    scene.callBound("", "GeneralScript", "OnSplashWater");
    auto& splash = scene.component<engine::ParticleEffect>("Splash");
    // Visible means that the parents are active too; being alive shows that the effect was started
    // and not merely unhidden.
    EXPECT_TRUE(splash.object().activeInHierarchy());
    EXPECT_TRUE(splash.alive());
}

} // namespace
