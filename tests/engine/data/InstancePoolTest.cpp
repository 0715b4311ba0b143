/*
 * Checks that pooled instances of a template cannot be told from new ones. A test asks the world
 * for a pool, fires a shot, changes it, ends it and instantiates the template again; comparing
 * addresses proves that the same objects came back, and the remaining checks look for traces of
 * the first life in fields, timed calls, physics and component lists. The order matters: a
 * destroyed shot goes back at the end of the frame, so a step must pass before it can be taken
 * again. The last test counts allocations once the pool is warm.
 */
#include "engine/InstancePool.h"

#include "engine/data/DataSceneSource.h"
#include "engine/data/DataTestSupport.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace engine::data_test {
namespace {

// A shot as the weapons make them: a body with a sphere, its own parts and an effect child that
// starts switched off.
const char* shotTemplate = R"({"kind": "template", "objects": [{"name": "Shot", "tag": "bullets", "layer": 8,
    "components": [
        {"type": "RigidBody", "fields": {"mass": 2, "usesGravity": false}},
        {"type": "SphereCollider", "fields": {"radius": 0.2}},
        {"type": "TestGauge", "fields": {"level": 0.5}},
        {"type": "TestGadget", "fields": {"count": 1, "label": "shot", "target": {"object": "Shot"},
                                          "gauge": {"object": "Shot"}}}],
    "children": [{"name": "Trail", "active": false, "pose": {"position": [0, 0, -0.3]}}]}]})";

const char* floorScene = R"({"kind": "scene", "objects": [{"name": "Floor", "pose": {"position": [0, -1, 0]},
    "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]}]})";

class InstancePoolTest : public testing::Test {
protected:
    // The build list holds just the floor, so scene index 0 is the floor scene.
    InstancePoolTest() {
        content.write("shot", shotTemplate);
        content.write("floor", floorScene);
        content.write("build", R"({"kind": "build", "scenes": ["floor"]})");
        EXPECT_TRUE(world().loadSceneNow(0)) << testing::PrintToString(content.lines());
    }
    Host& world() { return test.world(); }
    // The library returns the same parsed object for a name, so pool() and instantiate() are given
    // one and the same Template.
    const Template& shot() { return *content.get("shot"); }
    SceneObject& fire(glm::vec3 position = {0.0f, 2.0f, 0.0f}, glm::vec3 velocity = {1.0f, 0.0f, 0.5f}) {
        SceneObject& made = *world().instantiate(shot());
        made.pose.setPosition(position);
        made.find<RigidBody>()->setVelocity(velocity);
        return made;
    }
    // Ends `shot` as a reaction would, at the end of this frame.
    void end(SceneObject& shot) {
        // Destroying only marks the shot; the step below reaches the end of the frame, where it
        // really goes.
        world().destroy(shot);
        test.step();
    }

    TestContent content;
    DataSceneSource source{content.library()};
    testing_support::TestWorld test{&source};
};

TEST_F(InstancePoolTest, AShotUsedAgainIsTheSameObjectsWithWhatANewOneWouldHave) {
    world().pool(shot(), 1);
    SceneObject& first = fire();
    test.step();
    auto* gauge = first.find<TestGauge>();
    auto* gadget = first.find<TestGadget>();
    // Taken during the first life. The object's memory stays in use afterwards, so the Ref has to
    // tell lives apart and not just addresses.
    Ref<TestGauge> firstLife(gauge);
    // From here on the values are moved away from what the template or the type gives, so that one
    // left over would show up below.
    first.name = "Spent";
    first.tag = "Untagged";
    first.layer = 2;
    first.pose.setLocalRotation(glm::angleAxis(1.0f, glm::vec3(0.0f, 1.0f, 0.0f)));
    first.child(0)->setActive(true);
    first.child(0)->pose.setLocalPosition({5.0f, 5.0f, 5.0f});
    gauge->level = 9.0f;
    gauge->fills = 3;
    gadget->armed = true; // not set by the template: back to the type's own default
    gadget->steps = {1, 2, 3};
    gadget->target = nullptr;
    first.find<RigidBody>()->setKinematic(true);
    end(first);
    EXPECT_FALSE(firstLife) << "a Ref to the first life ends with it";

    // Instantiated directly and not through fire(), which would set a position and velocity over
    // whatever the pool restored.
    SceneObject& second = *world().instantiate(shot());
    EXPECT_EQ(&second, &first) << "the waiting instance was taken";
    EXPECT_EQ(second.find<TestGauge>(), gauge);
    EXPECT_EQ(second.name, "Shot");
    EXPECT_EQ(second.tag, "bullets");
    EXPECT_EQ(second.layer, 8);
    // The template names no rotation, so this is the identity; glm takes w first.
    EXPECT_EQ(second.pose.localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(second.child(0)->activeSelf());
    EXPECT_EQ(second.child(0)->pose.localPosition(), glm::vec3(0.0f, 0.0f, -0.3f));
    EXPECT_EQ(gauge->level, 0.5f);
    EXPECT_EQ(gauge->fills, 0);
    EXPECT_FALSE(gadget->armed);
    EXPECT_TRUE(gadget->steps.empty());
    EXPECT_EQ(gadget->target.get(), &second);
    ASSERT_TRUE(gadget->seenOnCreated.has_value()) << "called back as created again";
    EXPECT_EQ(gadget->seenOnCreated->gauge, gauge);
    EXPECT_FALSE(second.find<RigidBody>()->kinematic());
    EXPECT_FALSE(second.find<RigidBody>()->usesGravity());
}

// A call the first life scheduled falls due during the second one, and must not reach it.
TEST_F(InstancePoolTest, TheTimedCallsOfAShotEndWithItsLife) {
    world().pool(shot(), 1);
    SceneObject& first = fire();
    // Due 0.3 s from now, but the shot ends after one step, so the call is still pending when the
    // second life begins.
    first.find<TestGauge>()->invoke("fill", 0.3f);
    end(first);
    SceneObject& second = *world().instantiate(shot());
    ASSERT_EQ(&second, &first);
    // Runs well past the 0.3 s at which the old call would have fired.
    test.stepSeconds(0.5f);
    EXPECT_EQ(second.find<TestGauge>()->fills, 0);
    second.find<TestGauge>()->invoke("fill", 0.1f);
    test.stepSeconds(0.2f);
    EXPECT_EQ(second.find<TestGauge>()->fills, 1) << "its own calls still run";
}

// While it waits the body is out of the physics world; back in play it falls, lands and rests as
// a new body does, to the last bit.
TEST_F(InstancePoolTest, AReusedBodyMovesAsANewOne) {
    // Follows a shot for 90 frames of exactly one physics step each and returns its position after
    // each frame.
    auto flight = [this](SceneObject& shot) {
        std::vector<glm::vec3> path;
        for (int step = 0; step < 90; ++step) {
            world().advanceFrame(Time::physicsStep); // one step a frame, whatever came before
            path.push_back(shot.pose.position());
        }
        return path;
    };
    world().advanceFrame(Time::physicsStep);
    // Counted before a shot exists, as the base for the two counts below.
    const int bare = world().physics().objectCount();
    SceneObject& fresh = fire();
    // The template switches gravity off; without this the shot would not fall to the floor.
    fresh.find<RigidBody>()->setUsesGravity(true);
    std::vector<glm::vec3> freshPath = flight(fresh);
    // Ended before pool() is called, so the path above comes from a body made without a pool, and
    // it is gone before the next flight.
    end(fresh);

    world().pool(shot(), 1);
    EXPECT_EQ(world().physics().objectCount(), bare) << "the waiting body is out of the world";
    // The first life differs in place, speed and spin, to leave as much as possible for the reset
    // to undo.
    SceneObject& first = fire({3.0f, 0.0f, 3.0f}, {0.0f, 4.0f, 0.0f});
    first.find<RigidBody>()->setUsesGravity(true);
    first.find<RigidBody>()->addTorque({0.0f, 5.0f, 0.0f}, ForceMode::Impulse);
    test.step(30);
    first.find<RigidBody>()->setKinematic(true);
    end(first);
    SceneObject& reused = fire();
    ASSERT_EQ(&reused, &first);
    EXPECT_EQ(world().physics().objectCount(), bare + 1);
    reused.find<RigidBody>()->setUsesGravity(true);
    // Compares the float positions exactly, with no tolerance: state left in the solver or the
    // body would change the path.
    EXPECT_EQ(flight(reused), freshPath);
}

TEST_F(InstancePoolTest, AShotThatLostOrGainedAPartIsFreedAndMadeAnew) {
    world().pool(shot(), 1);
    SceneObject& lost = fire();
    test.step();
    // The child has its own step to disappear, so the shot is already incomplete when it ends.
    world().destroy(*lost.child(0));
    test.step();
    end(lost);
    SceneObject& made = *world().instantiate(shot());
    ASSERT_EQ(made.childCount(), 1u);
    EXPECT_EQ(made.child(0)->name, "Trail");

    // A second gauge makes five components where the template lists four; the next shot must have
    // four again.
    made.addComponent<TestGauge>();
    end(made);
    EXPECT_EQ(world().instantiate(shot())->components().size(), 4u);
}

TEST_F(InstancePoolTest, ShotsMadeAndEndedInAFrameAllocateNothingOnceThePoolHasThem) {
    // Six for volleys of three: the old shots are destroyed in the same frame as the new ones are
    // fired and return only at its end, so 3 + 3 are needed at once.
    world().pool(shot(), 6);
    std::vector<Ref<SceneObject>> flying;
    float row = 0.0f; // away from the last volley, which goes at the end of the frame
    auto volley = [&] {
        for (const Ref<SceneObject>& shot : flying)
            world().destroy(*shot);
        flying.clear();
        row += 2.0f;
        for (int i = 0; i < 3; ++i)
            flying.emplace_back(&fire({float(i), 2.0f, row}));
        test.step();
    };
    for (int i = 0; i < 3; ++i)
        volley(); // the lists the frame touches grow to their size
    testing_support::AllocationCounter::start();
    volley();
    EXPECT_EQ(testing_support::AllocationCounter::stop(), 0);
    // The last volley was fired, not yet destroyed, so its three shots must be alive and active.
    for (const Ref<SceneObject>& shot : flying)
        EXPECT_TRUE(shot && shot->activeInHierarchy());
}

} // namespace
} // namespace engine::data_test
