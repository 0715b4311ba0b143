// Every assert that carries a message stops a programmer's mistake with that message. A built-in
// shader that fails to build is left out: it needs a window.
#include "app/EngineHost.h"
#include "engine/BackgroundWork.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/TypeRegistry.h"
#include "engine/data/Template.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/Task.h"
#include "engine/services/internal/CallRecorder.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#ifndef NDEBUG
namespace {

using testing_support::TestWorld;

// Left unregistered on purpose for the timed call. The case that registers it runs in a process of
// its own, so it cannot affect the others.
class Probe : public engine::Component {};

// Removes itself from the frame order while the frame runs.
class SelfRemovingStage final : public engine::FrameStage {
public:
    engine::StageSlot slot() const override { return engine::StageSlot::Render; }
    // Taking the stage out here would change the list being walked and could destroy the object
    // whose method is still running.
    void run(engine::Host& host) override { host.removeStage(*this); }
};

// Does nothing and is never added to a world; only its being a stranger to that world matters.
class IdleStage final : public engine::FrameStage {
public:
    engine::StageSlot slot() const override { return engine::StageSlot::Render; }
    void run(engine::Host&) override {}
};

// Fills in what the recorder cases have in common, so that each case spells out just the argument
// it gets wrong.
engine::services::internal::CallRecorder recorder(const testing_support::TempDir& dir,
                                                  engine::services::ServiceClock clock,
                                                  const engine::services::MainThreadQueue& queue,
                                                  engine::services::RecordLimits limits = {}) {
    // The braces build the recorder directly in the caller's result, so its type need not be
    // movable.
    return {"test", dir.path(), std::move(clock), queue, limits};
}

// One way to misuse the engine. The name becomes part of a test name, so it must be unique and
// made of letters, digits or underscores.
struct Mistake {
    const char* name;
    // Runs in a child process that is expected to die, so it needs no clean-up and leaves nothing
    // behind for other cases.
    std::function<void()> make;
    // Used as a regular expression and searched for in the child's error output, so special
    // characters would need escaping.
    const char* message;
};

const Mistake mistakes[] = {
    {"SecondLiveWorld", [] { TestWorld first, second; }, "only one world may be live at a time"},
    {"NoLiveWorld", [] { engine::World::current(); }, "no live world"},
    {"InstantiateWithoutSceneSource",
     [] {
         // The test world is built without a scene source, so even an empty template cannot be
         // instantiated.
         TestWorld test;
         test.world().instantiate(engine::Template("empty", engine::Template::Kind::Template, {}));
     },
     "no scene source to instantiate templates from"},
    {"ServicesNotGiven", [] { TestWorld().world().services(); }, "the world was given no services"},
    {"AnimationsNotGiven",
     [] {
         TestWorld test;
         test.world().setAnimations(nullptr);
         test.world().animations();
     },
     "the world was given no animation library"},
    {"StageRemovedDuringTheFrame",
     [] {
         TestWorld test;
         test.world().addStage<SelfRemovingStage>();
         // The removal has to happen inside a frame, because taking a stage out between frames is
         // allowed.
         test.step();
     },
     "a stage cannot leave the frame order while the frame runs"},
    {"StageOfAnotherWorld",
     [] {
         TestWorld test;
         // A local object that no world owns, so the world cannot find it among its stages.
         IdleStage stranger;
         test.world().removeStage(stranger);
     },
     "the stage was not added to this world"},
    {"TimedCallOfAnUnregisteredMethod",
     [] {
         TestWorld test;
         // No frame is run afterwards, so the mistake must be caught when the call is requested,
         // not when its 0.1 seconds are over.
         test.world().createObject("Probe").addComponent<Probe>()->invoke("NoSuchMethod", 0.1f);
     },
     "timed call of a method that its component type did not register"},
    {"UnsetReference",
     [] {
         // Reading a member goes through the reference's arrow operator, which is where the check
         // sits.
         engine::Ref<engine::SceneObject> unset;
         (void)unset->name;
     },
     "reference to a destroyed or unset object"},
    {"TypeRegisteredTwice",
     [] {
         // The first registration is valid; the second, of the same type and name, is the mistake.
         engine::TypeRegistry::instance().add<Probe>("AssertTestProbe");
         engine::TypeRegistry::instance().add<Probe>("AssertTestProbe");
     },
     "component type registered twice"},
    {"WriteToAReadOnlyStore",
     [] {
         // Declared before the store so that the directory outlives it.
         testing_support::TempDir dir;
         engine::KeyValueStore store(dir / "store.json", engine::defaultBackgroundWork,
                                     engine::KeyValueStore::Access::ReadOnly);
         store.write("key", 1);
     },
     "a read-only store cannot be written"},
    {"SecondLogCapture", [] { engine::LogCapture first, second; }, "only one log capture at a time"},
    {"ValueOfAPendingTask", [] { (void)engine::services::Task<int>().value(); },
     "value of a task that did not complete"},
    {"EmptyWorkPosted", [] { engine::services::MainThreadQueue().post({}); }, "posted an empty function"},
    {"PumpedOffTheMainThread",
     [] {
         engine::services::MainThreadQueue queue;
         // The first call is valid and makes this thread the main one for the queue; the call from
         // the second thread is then the mistake.
         queue.runPending();
         // The join is needed because destroying a thread that is still joinable ends the program
         // with std::terminate, without the expected message.
         std::thread([&] { queue.runPending(); }).join();
     },
     "runPending called off the main thread"},
    {"RecorderWithoutAClock",
     [] {
         testing_support::TempDir dir;
         engine::services::MainThreadQueue queue;
         // The empty braces stand for a clock with no function in it.
         recorder(dir, {}, queue);
     },
     "a call recorder needs a clock"},
    {"RecorderWithoutRoom",
     [] {
         testing_support::TempDir dir;
         engine::services::MainThreadQueue queue;
         // Only the first limit is 0, which shows that one bad limit is enough.
         recorder(dir, [] { return 0.0; }, queue, {0, 1});
     },
     "record limits must be above 0"},
    {"RecordWithArgumentsNotAnObject",
     [] {
         testing_support::TempDir dir;
         engine::services::MainThreadQueue queue;
         recorder(
             dir, [] { return 0.0; }, queue)
             .record("call", nlohmann::json::array());
     },
     "call arguments must be a JSON object"},
};

// Built only when NDEBUG is not defined: with it, assert expands to nothing and the mistakes would
// run on.
class AssertTest : public ::testing::TestWithParam<Mistake> {};

TEST_P(AssertTest, StopsTheMistakeWithItsMessage) {
    // Re-executed rather than forked: some mistakes need threads of their own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Passes only if the child dies and its error output contains the message, so a crash for some
    // other reason still fails.
    EXPECT_DEATH(GetParam().make(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Mistakes, AssertTest, ::testing::ValuesIn(mistakes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
#endif
