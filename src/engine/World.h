#pragma once

#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Audio;
class FrameStage;
class Input;
class KeyValueStore;
class PhysicsWorld;
class Random;
class Template;
class TimedCalls;
class UiEvents;
enum class StageSlot;
namespace services {
class MainThreadQueue;
class ServiceDirectory;
} // namespace services

// Builds the scene of a build index into a world. Implemented by the data loader.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    /// Creates the objects of scene `buildIndex`; false (with the reason logged) if it cannot.
    virtual bool buildScene(World& world, int buildIndex) = 0;
    /// Creates an instance of `source` under `parent`; returns its root.
    virtual SceneObject* instantiate(World& world, const Template& source, SceneObject* parent) = 0;
};

// Everything one run of the game lives in: the scene objects, the frame loop, time, input, audio,
// timed calls and routines, scene loading and the key-value store. One frame runs in this order:
//   1. input (fed before advanceFrame) and UI taps;
//   2. physics, once per due fixed step: physics ticks, the physics stages, then the step's contacts;
//   3. first frames, then frame ticks; 4. main-thread continuations, timed calls, routines;
//   5. the animation stages, the look-at stages, then late frame ticks;
//   6. the render stages (desktop only); end of frame: destroy what was marked, then a requested
//   scene load, then the commit of a store that works between frames.
// Systems such as physics, animation and the renderer take their place in this order as frame
// stages (see FrameStage.h) rather than as steps written into advanceFrame.
class World {
public:
    World(KeyValueStore& store, SceneSource* scenes, std::uint32_t seed = 5489u);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The live world; game code that has no scene object at hand reaches it here.
    static World& current();

    /// Creates an active object under `parent` (nullptr: a root).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    /// Creates an instance of a template under `parent` (nullptr: a root); returns its root.
    SceneObject* instantiate(const Template& source, SceneObject* parent = nullptr);
    /// Opens a construction: objects and components made until the matching endConstruction are
    /// not called back, so that a loader can set every field and reference first.
    void beginConstruction() { ++constructionDepth_; }
    /// Closes a construction and calls back the new subtrees under `roots` as their activation requires.
    void endConstruction(const std::vector<SceneObject*>& roots);
    /// Whether a construction is open.
    bool constructing() const { return constructionDepth_ > 0; }
    /// Marks an object and its subtree for destruction at the end of the frame.
    void destroy(SceneObject& object);
    /// Marks one component for destruction at the end of the frame.
    void destroy(Component& component);
    /// Keeps a root object (moved to the root if needed) alive through scene loads.
    void keepAcrossSceneLoads(SceneObject& object);

    /// Asks for scene `buildIndex` to replace the current one at the end of the frame.
    void loadScene(int buildIndex);
    /// Replaces the current scene at once; only for starting a run. Refused, with a message, inside
    /// a frame, a scene load or a walk of the roots, where loadScene is the way.
    bool loadSceneNow(int buildIndex);
    /// The build index of the scene loaded last, or -1.
    int sceneIndex() const { return sceneIndex_; }
    /// Whether the latest scene load could not build its scene.
    bool sceneLoadFailed() const { return sceneLoadFailed_; }
    /// How many scene loads have completed.
    int sceneLoadCount() const { return sceneLoadCount_; }

    /// Runs one frame lasting `unscaledSeconds` of real time.
    void advanceFrame(float unscaledSeconds);
    /// Adds a system to the frame order at its stage's slot, after the stages already there.
    FrameStage& addStage(std::unique_ptr<FrameStage> stage);
    /// Creates a stage of type S from `arguments` and adds it.
    template <class S, class... Arguments> S& addStage(Arguments&&... arguments);
    /// Takes a stage out of the frame order and hands it back; never during a frame.
    std::unique_ptr<FrameStage> removeStage(FrameStage& stage);
    /// The first added stage of type S, or nullptr: how one system finds another.
    template <class S> S* stage() const;
    /// Pauses or resumes the app: components hear it, the store is flushed on pause, and no
    /// frame ticks run while paused.
    void setPaused(bool paused);
    /// Whether the app is paused.
    bool paused() const { return paused_; }
    /// Flushes the store as the app quits.
    void quit();

    /// Queues a physics contact; delivered after the physics step that found it.
    void queueContact(Component& receiver, Contact contact);
    /// Queues a trigger entry; delivered after the physics step that found it.
    void queueTrigger(Component& receiver, SceneObject& other);

    /// The root objects in creation order.
    std::vector<SceneObject*> roots() const;
    /// The first active root object called `name`, or nullptr.
    SceneObject* findRoot(std::string_view name) const;
    /// Every live object.
    size_t objectCount() const { return objects_.size(); }
    /// Calls `visit` with every root object, in creation order, without collecting them first.
    /// Roots that `visit` creates are not visited in this walk.
    template <class Visit> void forEachRoot(Visit&& visit) const {
        ++walkingRoots_;
        for (size_t i = 0, count = objects_.size(); i < count && i < objects_.size(); ++i)
            if (SceneObject* object = objects_[i].get(); !object->parent() && !object->doomed_)
                visit(object);
        --walkingRoots_;
    }
    /// The first active component of type T in the world, depth first from the roots.
    template <class T> T* findComponent() const;

    /// Game seconds since the world started, as of the latest frame; safe to read from any thread.
    double publishedTime() const { return publishedTime_.load(std::memory_order_relaxed); }

    /// Game and real time.
    Time& time() { return time_; }
    /// The world's seeded random numbers.
    Random& random() { return *random_; }
    /// Touches and the primary pointer, as fed before each frame.
    Input& input() { return *input_; }
    /// The user-interface events: button clicks and whether a point is over the UI.
    UiEvents& ui() { return *ui_; }
    /// What the audio sources asked the sound device to do.
    Audio& audio() { return *audio_; }
    /// The rigid bodies, colliders and joints of the scene: the world's physics stage.
    PhysicsWorld& physics() { return *physics_; }
    /// The key-value store.
    KeyValueStore& store() { return store_; }
    /// The timed calls waiting to run.
    TimedCalls& timedCalls() { return *timedCalls_; }
    /// Work handed to the main thread, run in each frame before the timed calls.
    services::MainThreadQueue& mainThread() { return *mainThread_; }
    /// The outside services; set by whoever runs the world before the first scene loads.
    services::ServiceDirectory& services();
    /// Hands the world the outside services.
    void setServices(services::ServiceDirectory* services) { services_ = services; }
    /// Whether the world has been given the outside services.
    bool hasServices() const { return services_ != nullptr; }
    /// Keeps the screen awake while the game runs (the window honours it).
    void setScreenNeverSleeps(bool neverSleeps) { screenNeverSleeps_ = neverSleeps; }
    /// Whether the screen is kept awake.
    bool screenNeverSleeps() const { return screenNeverSleeps_; }

private:
    friend class SceneObject;
    friend class Component;

    struct PendingContact {
        Ref<Component> receiver;
        Contact contact;
        Ref<SceneObject> triggerOther;
    };
    struct RunningRoutine {
        Component* owner;
        Routine routine;
        double resumeAt = 0.0;
        long suspendedFrame = 0;
        bool stopped = false;
    };

    void adopt(SceneObject& object, SceneObject* parent);
    void attach(Component& component);
    void activate(Component& component);
    void deactivate(Component& component);
    void propagateActivation(SceneObject& object);
    void propagateDeactivation(SceneObject& object);
    void startRoutine(Component& owner, Routine routine);
    bool routineReady(const RunningRoutine& running) const;
    void runPhysicsTicks();
    void runStages(StageSlot slot);
    void runFirstFrames();
    void runTicks(unsigned tick);
    void runRoutines();
    void noteSuspension(RunningRoutine& running);
    void stopRoutinesOf(const Component& owner);
    void dispatchContacts();
    void endFrame();
    bool replaceScene(int buildIndex);
    void doom(SceneObject& object);
    void destroyComponentNow(Component& component);
    void eraseDoomed();
    void forget(Component& component);
    void clearScene();

    KeyValueStore& store_;
    SceneSource* scenes_;
    Time time_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<UiEvents> ui_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<TimedCalls> timedCalls_;
    std::unique_ptr<services::MainThreadQueue> mainThread_;
    services::ServiceDirectory* services_ = nullptr;
    std::vector<std::unique_ptr<FrameStage>> stages_;
    std::array<std::vector<FrameStage*>, 4> stagesBySlot_;
    PhysicsWorld* physics_ = nullptr;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> physicsTickers_, frameTickers_, lateTickers_;
    std::vector<Ref<Component>> pendingFirstFrame_;
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    RunningRoutine* resuming_ = nullptr;
    std::vector<PendingContact> contacts_, dispatching_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::atomic<double> publishedTime_{0.0};
    float physicsAccumulator_ = 0.0f;
    int requestedScene_ = -1;
    int sceneIndex_ = -1;
    int sceneLoadCount_ = 0;
    bool sceneLoadFailed_ = false;
    int constructionDepth_ = 0;
    mutable int walkingRoots_ = 0;
    bool inFrame_ = false;
    bool loadingScene_ = false;
    bool paused_ = false;
    bool screenNeverSleeps_ = false;
    bool tickListsDirty_ = false;
};

template <class S, class... Arguments> S& World::addStage(Arguments&&... arguments) {
    return static_cast<S&>(addStage(std::make_unique<S>(std::forward<Arguments>(arguments)...)));
}

template <class S> S* World::stage() const {
    for (const auto& candidate : stages_)
        if (auto* found = dynamic_cast<S*>(candidate.get()))
            return found;
    return nullptr;
}

template <class T> T* World::findComponent() const {
    T* found = nullptr;
    forEachRoot([&](SceneObject* root) {
        if (!found)
            found = root->findInChildren<T>();
    });
    return found;
}

} // namespace engine
