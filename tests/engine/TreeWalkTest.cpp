// Changes to the tree made from inside a walk of it: what was there when the walk arrived is
// visited, what the visit adds waits for the next walk, and nothing freed is touched (run these
// under the sanitizer build to see the last part).
#include "engine/Host.h"
#include "engine/Log.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::SceneObject;

class Marker : public engine::Component {};

int refusedLoads = 0;

// Asks for an immediate scene load from its first frame tick, then for a load at the frame's end.
class EagerLoader : public engine::Component {
public:
    void onFrameTick() override {
        if (std::exchange(asked_, true))
            return;
        refusedLoads += engine::Host::of(world()).loadSceneNow(0) ? 0 : 1;
        world().loadScene(0);
    }

private:
    bool asked_ = false;
};

class OneObjectScene : public engine::SceneSource {
public:
    int built = 0;
    bool buildScene(engine::Host& world, int) override {
        ++built;
        world.createObject("Scene").addComponent<EagerLoader>();
        return true;
    }
    SceneObject* instantiate(engine::Host&, const engine::Template&, SceneObject*) override {
        return nullptr;
    }
};

constexpr int manyAdditions = 40; // enough to move any list that grows while it is walked

TEST(TreeWalkTest, ComponentsAndChildrenAddedDuringAWalkWaitForTheNextOne) {
    testing_support::TestWorld test;
    SceneObject& root = test.world().createObject("Root");
    root.addComponent<Marker>();
    test.world().createObject("Child", &root).addComponent<Marker>();

    int visited = 0;
    root.forEachInChildren<Marker>([&](Marker* marker) {
        ++visited;
        for (int i = 0; i < manyAdditions; ++i) {
            marker->object().addComponent<Marker>();
            test.world().createObject("Added", &marker->object()).addComponent<Marker>();
        }
    });
    EXPECT_EQ(visited, 2);
    EXPECT_EQ(root.findAllInChildren<Marker>().size(), 2u + 2u * 2 * manyAdditions);
}

TEST(TreeWalkTest, RootsCreatedDuringAWalkOfTheRootsWaitForTheNextOne) {
    testing_support::TestWorld test;
    test.world().createObject("First");
    test.world().createObject("Second");
    int visited = 0;
    test.world().forEachRoot([&](SceneObject*) {
        ++visited;
        for (int i = 0; i < manyAdditions; ++i)
            test.world().createObject("Added");
    });
    EXPECT_EQ(visited, 2);
    EXPECT_EQ(test.world().roots().size(), 2u + 2u * manyAdditions);
}

// Children A, B and C; each case lists pairs of (child being visited, child it moves away then).
TEST(TreeWalkTest, MovingChildrenAwayDuringAWalkSkipsNoSiblingAndVisitsNoneTwice) {
    for (std::string_view moves : {"AA", "BB", "CC", "AABB", "AABBCC", "BA", "CA"}) {
        testing_support::TestWorld test;
        SceneObject& root = test.world().createObject("Root");
        SceneObject& elsewhere = test.world().createObject("Elsewhere");
        for (const char* name : {"A", "B", "C"})
            test.world().createObject(name, &root).addComponent<Marker>();

        std::string visited;
        root.forEachInChildren<Marker>([&](Marker* marker) {
            visited += marker->object().name;
            for (size_t i = 0; i < moves.size(); i += 2)
                if (marker->object().name == moves.substr(i, 1))
                    root.findChild(moves.substr(i + 1, 1))->setParent(&elsewhere);
        });
        EXPECT_EQ(visited, "ABC") << "moves " << moves;
    }
}

TEST(TreeWalkTest, AnImmediateSceneLoadIsRefusedInsideAFrameAndAWalk) {
    OneObjectScene scenes;
    testing_support::TestWorld test(&scenes);
    ASSERT_TRUE(test.world().loadSceneNow(0));
    refusedLoads = 0;
    engine::LogCapture log;

    test.step();
    EXPECT_EQ(refusedLoads, 1);
    EXPECT_TRUE(log.contains("loadSceneNow(0) refused"));
    EXPECT_TRUE(log.contains("loadScene(0) loads it at the end of the frame")) << "the message names the way";
    EXPECT_EQ(scenes.built, 2) << "the deferred load ran at the end of the frame";

    bool loadedInWalk = true;
    test.world().forEachRoot([&](SceneObject*) { loadedInWalk = test.world().loadSceneNow(0); });
    EXPECT_FALSE(loadedInWalk);
    EXPECT_EQ(scenes.built, 2);
    EXPECT_TRUE(test.world().loadSceneNow(0)) << "between frames it still loads at once";
}

} // namespace
