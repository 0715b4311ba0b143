/*
 * Steps a world frame by frame and checks the order and timing of what its components hear:
 * lifecycle callbacks, timed calls, routines, physics ticks, contacts, pauses and scene loads.
 * Recorder components write lines into one shared journal, and a test compares those lines with
 * the expected ones. takeJournal() also empties the journal, so each comparison covers just what
 * happened since the last one. Recorder's methods must be registered by name before a test
 * schedules them with invoke(), which the fixture's SetUp sees to.
 */
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/TypeRegistry.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::Ref;
using engine::Routine;
using engine::SceneObject;
using testing_support::TestWorld;

// Shared by all recorders, so lines from several objects keep their relative order, and
// "destroyed" can still be read once its recorder is gone.
std::vector<std::string> journal;

// Writes every callback it hears into the journal, prefixed with its object's name.
class Recorder : public Component {
public:
    // -1 means Pong has not run yet; the tests pass other numbers.
    int argumentSeen = -1;

    void onCreated() override { note("created"); }
    void onActivated() override { note("activated"); }
    void onFirstFrame() override { note("first frame"); }
    // Counted rather than noted, because physics ticks do not fall evenly on frames and would
    // upset the exact journal comparisons.
    void onPhysicsTick() override { ++physicsTicks; }
    void onFrameTick() override { note("tick"); }
    void onLateFrameTick() override { note("late"); }
    void onContactBegin(const engine::Contact&) override { note("contact"); }
    void onDeactivated() override { note("deactivated"); }
    void onDestroyed() override { note("destroyed"); }
    void onPause(bool paused) override { note(paused ? "pause" : "resume"); }

    void Ping() { note("ping"); }
    void Pong(int argument) {
        argumentSeen = argument;
        note("pong " + std::to_string(argument));
    }

    // Each line marks one stretch between waits, so the journal shows how far the routine has
    // come.
    Routine waitSeconds(float seconds) {
        note("routine start");
        co_await Routine::seconds(seconds);
        note("routine after wait");
        co_await Routine::nextFrame();
        note("routine next frame");
    }
    // Keeps a reference to the caller's flag across frames, so the flag must outlive the routine;
    // in return the routine sees the test change it later.
    Routine waitFor(const bool& flag) {
        co_await Routine::until([&flag] { return flag; });
        note("routine condition met");
    }

    int physicsTicks = 0;

private:
    void note(const std::string& what) { journal.push_back(object().name + ": " + what); }
};

// Frame ticks only: no physics or late tick is overridden.
class Ticker : public Component {
public:
    int ticks = 0;
    void onFrameTick() override { ++ticks; }
};

// The registry is one instance for the whole process while SetUp runs for every test, so the flag
// lets the registration happen once.
void registerTestTypes() {
    static bool done = false;
    if (done)
        return;
    done = true;
    engine::TypeRegistry::instance()
        .add<Recorder>("Recorder")
        .method("Ping", &Recorder::Ping)
        .method("Pong", &Recorder::Pong);
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestTypes();
        journal.clear();
    }

    // The object is active from the start, so on return the journal already holds its created,
    // resume and activated lines, unless a parent is inactive or construction is under way.
    Recorder& addRecorder(const std::string& name, SceneObject* parent = nullptr) {
        return *test.world().createObject(name, parent).addComponent<Recorder>();
    }
    // Hands over the lines and leaves the journal empty for the next comparison.
    std::vector<std::string> takeJournal() { return std::exchange(journal, {}); }

    TestWorld test;
};

TEST_F(WorldTest, CallbacksFollowTheLifecycleOrder) {
    Recorder& recorder = addRecorder("A");
    // The "resume" line is onPause(false): a new component is told the pause state between its
    // creation and its activation.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"A: created", "A: resume", "A: activated"}));

    test.step(2);
    // The first-frame callback comes once, ahead of the first tick, and is missing from the second
    // frame.
    EXPECT_EQ(takeJournal(),
              (std::vector<std::string>{"A: first frame", "A: tick", "A: late", "A: tick", "A: late"}));

    recorder.object().setActive(false);
    // This frame passes while the object is inactive, so it adds neither tick nor late line.
    // Activating again repeats neither "created" nor "first frame".
    test.step();
    recorder.object().setActive(true);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"A: deactivated", "A: activated"}));

    test.world().destroy(recorder.object());
    EXPECT_TRUE(takeJournal().empty()) << "destruction waits for the end of the frame";
    test.step();
    // The doomed object still gets its full last frame, then is deactivated before it is
    // destroyed.
    EXPECT_EQ(takeJournal(),
              (std::vector<std::string>{"A: tick", "A: late", "A: deactivated", "A: destroyed"}));
}

TEST_F(WorldTest, InactiveObjectsAreCreatedWhenFirstActivated) {
    SceneObject& parent = test.world().createObject("Parent");
    parent.setActive(false);
    // Under an inactive parent not even onCreated runs; it is held back until the parent is
    // activated.
    Recorder& child = addRecorder("Child", &parent);
    test.step();
    EXPECT_TRUE(takeJournal().empty());

    parent.setActive(true);
    EXPECT_EQ(takeJournal(),
              (std::vector<std::string>{"Child: created", "Child: resume", "Child: activated"}));
    // Disabling a component is heard as "deactivated", just as when its object goes inactive.
    child.setEnabled(false);
    test.step();
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"Child: deactivated"}))
        << "a disabled component does not tick";
}

TEST_F(WorldTest, ConstructionDefersCallbacksUntilItEnds) {
    test.world().beginConstruction();
    SceneObject& root = test.world().createObject("Root");
    // The child gets its recorder before the root does, so the expected order below shows that
    // callbacks follow the tree, parent first, and not the order of adding.
    test.world().createObject("Child", &root).addComponent<Recorder>();
    root.addComponent<Recorder>();
    EXPECT_TRUE(takeJournal().empty());
    test.world().endConstruction({&root});
    // Each object runs through all three callbacks before the next one starts.
    EXPECT_EQ(takeJournal(),
              (std::vector<std::string>{"Root: created", "Root: resume", "Root: activated", "Child: created",
                                        "Child: resume", "Child: activated"}));
}

TEST_F(WorldTest, ReferencesReadAsNoneOnceTheTargetIsDestroyed) {
    SceneObject& parent = test.world().createObject("Parent");
    Recorder& child = addRecorder("Child", &parent);
    // A Ref can be asked after its target has gone, where a plain pointer would dangle.
    Ref<SceneObject> parentRef(&parent);
    Ref<Recorder> childRef(&child);

    test.world().destroy(parent);
    EXPECT_TRUE(parentRef && childRef) << "still there until the end of the frame";
    test.step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_EQ(test.world().objectCount(), 0u);
}

TEST_F(WorldTest, TimedCallsRunWhenDueAndOnALaterFrame) {
    Recorder& recorder = addRecorder("A");
    // Gets the first-frame line out of the way, so that the next journal holds one ordinary frame.
    test.step();
    takeJournal();

    recorder.invoke("Pong", 0.1f, 7);
    recorder.invoke("Ping", 0.0f);
    test.step();
    // The ping between tick and late shows where in a frame timed calls run.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"A: tick", "A: ping", "A: late"}))
        << "a zero delay runs on the next frame, not the scheduling one";

    // One frame has passed already; three more bring the clock to about 0.07 s since scheduling,
    // short of 0.1 s. The next three pass it, at about 0.12 s.
    test.stepSeconds(0.05f);
    EXPECT_EQ(recorder.argumentSeen, -1);
    test.stepSeconds(0.05f);
    EXPECT_EQ(recorder.argumentSeen, 7);
}

TEST_F(WorldTest, TimedCallsRunInDueOrderThenSchedulingOrder) {
    Recorder& recorder = addRecorder("A");
    recorder.setEnabled(false);
    // Scheduled in the order 3, 1, 2: the due time puts 3 last, and the two calls due at 0.1 s
    // keep the order in which they were made.
    recorder.invoke("Pong", 0.2f, 3);
    recorder.invoke("Pong", 0.1f, 1);
    recorder.invoke("Pong", 0.1f, 2);
    takeJournal();
    test.stepSeconds(0.3f);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"A: pong 1", "A: pong 2", "A: pong 3"}))
        << "timed calls run on disabled components too";
}

TEST_F(WorldTest, TimedCallsRunOnInactiveObjectsAndDropOnlyWithDestruction) {
    Recorder& sleeping = addRecorder("Sleeping");
    Recorder& doomed = addRecorder("Doomed");
    sleeping.invoke("Ping", 0.1f);
    doomed.invoke("Ping", 0.1f);
    sleeping.object().setActive(false);
    // Doomed goes at the end of the first frame, well before its call is due at 0.1 s, and the
    // call goes with it.
    test.world().destroy(doomed.object());
    takeJournal();

    test.stepSeconds(0.2f);
    std::vector<std::string> heard = takeJournal();
    // Looks for single lines instead of comparing the whole journal, since Doomed still ticks in
    // its last frame.
    EXPECT_NE(std::find(heard.begin(), heard.end(), "Sleeping: ping"), heard.end());
    EXPECT_EQ(std::find(heard.begin(), heard.end(), "Doomed: ping"), heard.end());
}

TEST_F(WorldTest, RoutinesRunToTheirFirstWaitAtOnceThenResumeWhenDue) {
    Recorder& recorder = addRecorder("A");
    recorder.setEnabled(false); // keep the ticks out of the journal
    recorder.setEnabled(true);
    recorder.startRoutine(recorder.waitSeconds(0.5f));
    std::vector<std::string> heard = takeJournal();
    EXPECT_EQ(heard.back(), "A: routine start");

    // Counts in the journal without emptying it, so the counts add up over the steps that follow.
    auto countOf = [](const std::string& line) { return std::count(journal.begin(), journal.end(), line); };
    test.stepSeconds(0.45f);
    EXPECT_EQ(countOf("A: routine after wait"), 0);
    // Steps to the very frame in which the wait ends. The limit of 1.0 s keeps a routine that
    // never resumes from looping forever.
    while (countOf("A: routine after wait") == 0 && test.world().time().time() < 1.0)
        test.step();
    EXPECT_NEAR(test.world().time().time(), 0.5, TestWorld::frameSeconds);
    // Waiting for the next frame must not end in the frame that started the wait.
    EXPECT_EQ(countOf("A: routine next frame"), 0);
    test.step();
    EXPECT_EQ(countOf("A: routine next frame"), 1);
}

TEST_F(WorldTest, RoutinesStopWhenTheirObjectIsDeactivated) {
    Recorder& recorder = addRecorder("A");
    bool flag = false;
    recorder.startRoutine(recorder.waitFor(flag));
    test.step();
    // Switching off and on again before the flag is set shows that the routine is dropped, not
    // merely paused: the condition comes true and nobody is waiting.
    recorder.object().setActive(false);
    recorder.object().setActive(true);
    flag = true;
    test.step(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A: routine condition met"), 0);

    recorder.startRoutine(recorder.waitFor(flag));
    test.step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A: routine condition met"), 1);

    // Reset first, so that this routine is still waiting when its component is disabled.
    flag = false;
    recorder.startRoutine(recorder.waitFor(flag));
    recorder.setEnabled(false);
    flag = true;
    test.step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A: routine condition met"), 2)
        << "disabling the component leaves its routines running";
}

TEST_F(WorldTest, PhysicsTicksFollowTheFixedStepOfScaledTime) {
    Recorder& recorder = addRecorder("A");
    test.stepSeconds(1.0f);
    // The physics step is about 0.02 s, so a second holds 50; one more or less depends on where
    // the last step falls.
    EXPECT_NEAR(recorder.physicsTicks, 50, 1);

    test.world().time().setTimeScale(0.0f);
    recorder.invoke("Ping", 0.0f);
    test.stepSeconds(1.0f);
    // At time scale 0 another second of frames adds no physics tick, so the count stays where it
    // was.
    EXPECT_NEAR(recorder.physicsTicks, 50, 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A: ping"), 1)
        << "a zero delay is due even with time stopped";
}

TEST_F(WorldTest, ContactsAreDeliveredAfterThePhysicsStepToLiveReceivers) {
    Recorder& alive = addRecorder("Alive");
    Recorder& gone = addRecorder("Gone");
    // Both contacts are queued before any physics step has run, so they still wait when Gone is
    // destroyed.
    test.world().queueContact(alive, {});
    test.world().queueContact(gone, {});
    test.world().destroy(gone.object());
    test.world().time().setTimeScale(0.0f);
    test.step(); // no physics step, so the destruction lands first
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Alive: contact"), 0);
    test.world().time().setTimeScale(1.0f);
    takeJournal();
    test.stepSeconds(0.05f);
    std::vector<std::string> heard = takeJournal();
    // 0.05 s spans more than one physics step, yet the contact is delivered once: delivery takes
    // it off the queue.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Alive: contact"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Gone: contact"), 0);
}

TEST_F(WorldTest, PausingStopsTicksAndTellsEveryComponent) {
    Recorder& recorder = addRecorder("A");
    test.step();
    // Gives the store something to write, so that its file can show the flush.
    test.store().write("k", 1);
    takeJournal();
    test.world().setPaused(true);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"A: pause"}));
    EXPECT_TRUE(std::filesystem::exists(test.store().file())) << "pausing flushes the store";
    test.step(3);
    EXPECT_TRUE(takeJournal().empty());
    test.world().setPaused(false);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"A: resume"}));
    (void)recorder;
}

TEST_F(WorldTest, FrameTicksAreOptIn) {
    Ticker& ticker = *test.world().createObject("T").addComponent<Ticker>();
    test.step(3);
    EXPECT_EQ(ticker.ticks, 3);
    // The ticks are derived from the type: overriding onFrameTick alone yields just that flag, and
    // the plain base class yields none.
    EXPECT_EQ(Component::ticksOf<Ticker>(), Component::FrameTick);
    EXPECT_EQ(Component::ticksOf<Component>(), 0u);
}

TEST_F(WorldTest, ComponentSearchesWalkTheObjectItsAncestorsOrItsChildren) {
    SceneObject& root = test.world().createObject("Root");
    SceneObject& middle = test.world().createObject("Middle", &root);
    SceneObject& hidden = test.world().createObject("Hidden", &middle);
    // Recorders sit at both ends of Root, Middle, Hidden but not on Middle, so a search from
    // Middle has to climb or descend to find one.
    Recorder& onRoot = *root.addComponent<Recorder>();
    Recorder& onHidden = *hidden.addComponent<Recorder>();
    hidden.setActive(false);

    EXPECT_EQ(middle.find<Recorder>(), nullptr);
    EXPECT_EQ(middle.findInParents<Recorder>(), &onRoot);
    EXPECT_EQ(middle.findInChildren<Recorder>(), nullptr) << "inactive children are skipped by default";
    EXPECT_EQ(middle.findInChildren<Recorder>(true), &onHidden);
    // The search includes the starting object itself and lists a parent before its children.
    EXPECT_EQ(root.findAllInChildren<Recorder>(true), (std::vector<Recorder*>{&onRoot, &onHidden}));
    EXPECT_EQ(test.world().findComponent<Recorder>(), &onRoot);
}

TEST(RandomTest, RepeatsWithItsSeedAndKeepsToTheInclusiveRange) {
    // Equal seeds, drawn in step below, must give equal values at every draw.
    engine::Random first(42), second(42);
    bool sawMin = false, sawMax = false;
    // With three possible values, 200 draws leave practically no chance of missing an end, and the
    // fixed seed makes the outcome the same on every run.
    for (int i = 0; i < 200; ++i) {
        int value = first.range(1, 3);
        EXPECT_EQ(value, second.range(1, 3));
        EXPECT_TRUE(value >= 1 && value <= 3);
        sawMin = sawMin || value == 1;
        sawMax = sawMax || value == 3;
    }
    EXPECT_TRUE(sawMin && sawMax) << "both ends are included";
    EXPECT_EQ(first.range(5, 2), 5) << "an empty range gives its start";
}

// Builds each scene in code: scene 0 has one object, scene 1 another.
class CodeScenes : public engine::SceneSource {
public:
    bool buildScene(engine::Host& world, int buildIndex) override {
        // Returning false reports the scene as not buildable, which the load of scene 5 below
        // relies on.
        if (buildIndex > 1)
            return false;
        world.createObject(buildIndex == 0 ? "First" : "Second").addComponent<Recorder>();
        return true;
    }
    SceneObject* instantiate(engine::Host&, const engine::Template&, SceneObject*) override {
        return nullptr;
    }
};

TEST(WorldSceneTest, SceneLoadsReplaceEverythingButSurvivors) {
    // This test does without the fixture, so it has to register Recorder itself before invoke()
    // can name Pong.
    registerTestTypes();
    // Declared before the world so that it is destroyed after it.
    CodeScenes scenes;
    TestWorld test(&scenes);
    engine::Host& world = test.world();
    ASSERT_TRUE(world.loadSceneNow(0));
    Recorder& survivor = *world.createObject("Survivor").addComponent<Recorder>();
    world.keepAcrossSceneLoads(survivor.object());
    // Due long after the scene change at the end of the next frame, so the call has to cross the
    // load to arrive.
    survivor.invoke("Pong", 0.5f, 9);
    Ref<SceneObject> first(world.findRoot("First"));

    world.loadScene(1);
    EXPECT_TRUE(first) << "the load waits for the end of the frame";
    test.step();
    EXPECT_FALSE(first);
    EXPECT_NE(world.findRoot("Second"), nullptr);
    EXPECT_NE(world.findRoot("Survivor"), nullptr);
    EXPECT_EQ(world.sceneIndex(), 1);

    test.stepSeconds(0.5f);
    EXPECT_EQ(survivor.argumentSeen, 9) << "a survivor's timed calls carry over";

    engine::LogCapture log;
    // A load that fails returns false and logs the scene's index.
    EXPECT_FALSE(world.loadSceneNow(5));
    EXPECT_TRUE(log.contains("scene 5 could not be loaded"));
}

} // namespace
