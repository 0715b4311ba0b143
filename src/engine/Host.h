#pragma once

#include "engine/FrameStage.h"
#include "engine/World.h"

#include <initializer_list>
#include <memory>
#include <span>

namespace engine {

// The world as whoever runs it sees it: the session, the loops, the desktop, the data loader and
// the systems that join the frame as stages. One frame runs in this order:
//   1. input (fed before advanceFrame), finished sounds drained, the input stages (UI taps);
//   2. physics, once per due fixed step: physics ticks, the physics stages, then the step's contacts;
//   3. first frames, then frame ticks; 4. the main-thread stages, timed calls, routines;
//   5. the animation stages, the look-at stages, then late frame ticks;
//   6. the render stages (desktop only); end of frame: destroy what was marked, then a requested
//   scene load, then the commit of a store that works between frames.
// Physics, UI events, the main-thread queue, animation and the renderer take their place in this
// order as frame stages (see FrameStage.h) rather than as steps written into advanceFrame.
class Host : public World {
public:
    Host(KeyValueStore& store, SceneSource* scenes, std::uint32_t seed = 5489u);

    /// The host of a world: every world is made as the base of one.
    static Host& of(World& world) { return static_cast<Host&>(world); }
    static const Host& of(const World& world) { return static_cast<const Host&>(world); }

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
    /// The stages that World::physics, World::ui and World::mainThread lead to; each is set once,
    /// by whoever adds the stage, and stays for the host's life.
    void setPhysics(PhysicsWorld& physics) { physics_ = &physics; }
    void setUi(UiRaycaster& ui) { ui_ = &ui; }
    void setMainThread(services::MainThreadQueue& queue) { mainThread_ = &queue; }

    /// Pauses or resumes the app: components hear it, the store is flushed on pause, and no
    /// frame ticks run while paused.
    void setPaused(bool paused);
    /// Whether the app is paused.
    bool paused() const { return paused_; }
    /// Flushes the store as the app quits.
    void quit();

    /// Replaces the current scene at once; only for starting a run. Refused, with a message, inside
    /// a frame, a scene load or a walk of the roots, where loadScene is the way.
    bool loadSceneNow(int buildIndex);
    /// The build index of the scene loaded last, or -1.
    int sceneIndex() const { return sceneIndex_; }
    /// Whether the latest scene load could not build its scene.
    bool sceneLoadFailed() const { return sceneLoadFailed_; }
    /// The faults reported while the scene that failed was built, its reason last but one.
    const std::vector<std::string>& sceneLoadFaults() const { return sceneLoadFaults_; }
    /// How many scene loads have completed.
    int sceneLoadCount() const { return sceneLoadCount_; }

    /// Opens a construction: objects and components made until the matching endConstruction are
    /// not called back, so that a loader can set every field and reference first.
    void beginConstruction() { ++constructionDepth_; }
    /// Closes a construction and calls back the new subtrees under `roots` as their activation requires.
    void endConstruction(std::span<SceneObject* const> roots);
    void endConstruction(std::initializer_list<SceneObject*> roots) {
        endConstruction({roots.begin(), roots.size()});
    }
    /// Whether a construction is open.
    using World::constructing;

    /// Queues a physics contact; delivered after the physics step that found it.
    void queueContact(Component& receiver, Contact contact);
    /// Queues a trigger entry; delivered after the physics step that found it.
    void queueTrigger(Component& receiver, SceneObject& other);

    using World::createObject;
    using World::findComponent;
    using World::findRoot;
    using World::forEachRoot;
    /// Drawing places a moving body between its last two steps by this share.
    using World::physicsStepFraction;
    /// The root objects in creation order.
    std::vector<SceneObject*> roots() const;
    /// Every live object.
    size_t objectCount() const { return objects_.size(); }
    /// Game seconds since the world started, as of the latest frame; safe to read from any thread.
    double publishedTime() const { return publishedTime_.load(std::memory_order_relaxed); }
    /// Hands the world the outside services; whoever runs the world sets them before the first
    /// scene loads.
    void setServices(services::ServiceDirectory* services) { services_ = services; }
    /// Has the world's animation read its clips and controllers from `animations`, which outlives
    /// the world; whoever runs the world sets it before the first scene loads.
    void setAnimations(AnimationLibrary* animations) { animations_ = animations; }
    /// Whether the world has been given the outside services.
    bool hasServices() const { return services_ != nullptr; }
    /// Whether the game asked for the screen to be kept awake.
    bool screenNeverSleeps() const { return screenNeverSleeps_; }

private:
    void runPhysicsTicks();
    void runStages(StageSlot slot);
    void runFirstFrames();
    void runTicks(unsigned tick);
    void dispatchContacts();
    void endFrame();
    bool replaceScene(int buildIndex);
    void clearScene();
};

template <class S, class... Arguments> S& Host::addStage(Arguments&&... arguments) {
    return static_cast<S&>(addStage(std::make_unique<S>(std::forward<Arguments>(arguments)...)));
}

template <class S> S* Host::stage() const {
    for (const auto& candidate : stages_)
        if (auto* found = dynamic_cast<S*>(candidate.get()))
            return found;
    return nullptr;
}

} // namespace engine
