#pragma once

#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AnimationLibrary;
class Audio;
class FrameStage;
class Host;
class Input;
class InstancePool;
class KeyValueStore;
class PhysicsWorld;
class Random;
class Routines;
class Template;
class TimedCalls;
class UiRaycaster;
namespace services {
class MainThreadQueue;
class ServiceDirectory;
} // namespace services

// Builds the scene of a build index into a world. Implemented by the data loader.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    /// Creates the objects of scene `buildIndex`; false (with the reason logged) if it cannot.
    virtual bool buildScene(Host& host, int buildIndex) = 0;
    /// Creates an instance of `source` under `parent`; returns its root.
    virtual SceneObject* instantiate(Host& host, const Template& source, SceneObject* parent) = 0;
    // A source that can put an instance back to what a new one would be lets worlds pool it.
    /// How many objects an instance of `source` has, made in this order (its slots); 0 when the
    /// source cannot reinstate instances.
    virtual size_t objectCount(const Template&) const { return 0; }
    /// Whether an instance's objects, by slot, still stand as `source` made them: the same
    /// parents, children and component types, each of which can be reset.
    virtual bool stillFits(const Template&, std::span<SceneObject* const>) const { return false; }
    /// Gives an instance's objects, reset to new ones, the names, poses, flags and field values
    /// `source` gives a new instance. Runs inside a construction, like instantiate.
    virtual void reinstate(const Template&, std::span<SceneObject* const>) {}
};

// The world as components see it: the scene objects, time, timed calls and routines (through
// Component), scene loads, queries and the services. Whoever runs the world drives it through its
// Host, which also holds the order of one frame.
class World {
public:
    /// Virtual: the runners hold their host, which adds systems of its own, through its base.
    virtual ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The live world; game code that has no scene object at hand reaches it here.
    static World& current();

    /// Creates an instance of a template under `parent` (nullptr: a root); returns its root.
    SceneObject* instantiate(const Template& source, SceneObject* parent = nullptr);
    /// Keeps instances of `source` for use again, with `count` more made now and waiting: from
    /// then on an instance destroyed whole waits, out of play and of the physics world but not
    /// freed, and instantiating `source` takes a waiting one, reset to what a new instance would
    /// be. Refs to a waiting instance read as none and its timed calls are dropped, as if it had
    /// been destroyed. For templates made and destroyed in play; call it while loading.
    void pool(const Template& source, int count);
    /// Marks an object and its subtree for destruction at the end of the frame.
    void destroy(SceneObject& object);
    /// Marks one component for destruction at the end of the frame.
    void destroy(Component& component);
    /// Keeps a root object (moved to the root if needed) alive through scene loads.
    void keepAcrossSceneLoads(SceneObject& object);
    /// Asks for scene `buildIndex` to replace the current one at the end of the frame.
    void loadScene(int buildIndex);

    /// Game and real time.
    Time& time() { return time_; }
    /// The world's seeded random numbers.
    Random& random() { return *random_; }
    /// Touches and the primary pointer, as fed before each frame.
    Input& input() { return *input_; }
    /// What of the user interface lies under a point of the screen.
    UiRaycaster& ui() { return *ui_; }
    /// What the audio sources asked the sound device to do.
    Audio& audio() { return *audio_; }
    /// The rigid bodies, colliders and joints of the scene.
    PhysicsWorld& physics() { return *physics_; }
    /// The key-value store.
    KeyValueStore& store() { return store_; }
    /// Work handed to the main thread, run in each frame before the timed calls.
    services::MainThreadQueue& mainThread() { return *mainThread_; }
    /// The outside services.
    services::ServiceDirectory& services();
    /// The clips and controllers the world's animation plays, as its host was given them.
    AnimationLibrary& animations();
    /// Keeps the screen awake while the game runs (the window honours it).
    void setScreenNeverSleeps(bool neverSleeps) { screenNeverSleeps_ = neverSleeps; }

private:
    friend class Host;
    friend class SceneObject;

    /// How far game time has run into the next physics step, as a share of a step (0 to 1).
    float physicsStepFraction() const { return physicsAccumulator_ / Time::physicsStep; }
    friend class Component;

    // The tree as whoever runs the world builds and walks it; Host makes these public.
    /// Creates an active object under `parent` (nullptr: a root).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    /// Calls `visit` with every root object, in creation order, without collecting them first.
    /// Roots that `visit` creates are not visited in this walk.
    template <class Visit> void forEachRoot(Visit&& visit) const {
        ++walkingRoots_;
        for (size_t i = 0, count = objects_.size(); i < count && i < objects_.size(); ++i)
            if (SceneObject* object = objects_[i].get(); !object->parent() && !object->destroyed_)
                visit(object);
        --walkingRoots_;
    }
    /// The first active root object called `name`, or nullptr.
    SceneObject* findRoot(std::string_view name) const;
    /// The first active component of type T in the world, depth first from the roots.
    template <class T> T* findComponent() const;

    // Only a host makes a world.
    World(KeyValueStore& store, SceneSource* scenes, std::uint32_t seed);

    struct PendingContact {
        Ref<Component> receiver;
        Contact contact;
        Ref<SceneObject> triggerOther;
    };

    Host& host();
    bool constructing() const { return constructionDepth_ > 0; }
    void attach(Component& component);
    void activate(Component& component);
    void deactivate(Component& component);
    void propagateActivation(SceneObject& object);
    void propagateDeactivation(SceneObject& object);
    void startRoutine(Component& owner, Routine routine);
    void destroyQueued();
    void destroyNow(SceneObject& object);
    SceneObject* instantiatePooled(const Template& source, SceneObject* parent);
    SceneObject* reinstate(PooledInstance& instance, SceneObject* parent);
    void renew(SceneObject& object);
    bool canPark(const PooledInstance& instance, const SceneObject& object) const;
    void park(PooledInstance& instance);
    void leavePool(SceneObject& member);
    void forgetInstance(PooledInstance& instance);
    void dropPool();
    void destroyComponentNow(Component& component);
    void eraseDestroyed();
    void stopCallbacks(Component& component);

    KeyValueStore& store_;
    SceneSource* scenes_;
    Time time_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<TimedCalls> timedCalls_;
    std::unique_ptr<Routines> routines_;
    UiRaycaster* ui_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
    services::MainThreadQueue* mainThread_ = nullptr;
    services::ServiceDirectory* services_ = nullptr;
    AnimationLibrary* animations_ = nullptr;
    std::vector<std::unique_ptr<FrameStage>> stages_;
    std::array<std::vector<FrameStage*>, 6> stagesBySlot_;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::unique_ptr<InstancePool> pool_;
    std::vector<Component*> physicsTickers_, frameTickers_, lateTickers_;
    // Two lists that trade places each pass and keep their room, so a component switched on in
    // play waits for its first frame without an allocation.
    std::vector<Ref<Component>> pendingFirstFrame_, firstFrameBatch_;
    std::vector<PendingContact> contacts_, dispatching_;
    std::vector<Ref<SceneObject>> destroyQueue_, objectsDestroying_;
    std::vector<Ref<Component>> componentDestroyQueue_, componentsDestroying_;
    std::atomic<double> publishedTime_{0.0};
    float physicsAccumulator_ = 0.0f;
    int requestedScene_ = -1;
    int sceneIndex_ = -1;
    int sceneLoadCount_ = 0;
    bool sceneLoadFailed_ = false;
    std::vector<std::string> sceneLoadFaults_;
    int constructionDepth_ = 0;
    mutable int walkingRoots_ = 0;
    bool inFrame_ = false;
    bool loadingScene_ = false;
    bool paused_ = false;
    bool screenNeverSleeps_ = false;
    bool tickListsDirty_ = false;
};

template <class T> T* World::findComponent() const {
    T* found = nullptr;
    forEachRoot([&](SceneObject* root) {
        if (!found)
            found = root->findInChildren<T>();
    });
    return found;
}

} // namespace engine
