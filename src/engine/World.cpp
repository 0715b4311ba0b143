#include "engine/World.h"

#include "engine/Audio.h"
#include "engine/FrameStage.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/TimedCalls.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/ui/UiEvents.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {
World* liveWorld = nullptr;
}

World::World(KeyValueStore& store, SceneSource* scenes, std::uint32_t seed)
    : store_(store), scenes_(scenes), random_(std::make_unique<Random>(seed)),
      input_(std::make_unique<Input>()), ui_(std::make_unique<UiEvents>(*this)),
      audio_(std::make_unique<Audio>()), timedCalls_(std::make_unique<TimedCalls>()),
      mainThread_(std::make_unique<services::MainThreadQueue>()) {
    assert(!liveWorld && "only one world may be live at a time");
    liveWorld = this;
    physics_ = &addStage<PhysicsWorld>(*this);
}

World::~World() {
    for (const auto& object : objects_)
        object->doomed_ = true;
    eraseDoomed();
    if (liveWorld == this)
        liveWorld = nullptr;
}

World& World::current() {
    assert(liveWorld && "no live world");
    return *liveWorld;
}

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *objects_.back();
    if (parent) {
        object.pose.attach(&parent->pose);
        object.refreshActiveInHierarchy();
    }
    return object;
}

SceneObject* World::instantiate(const Template& source, SceneObject* parent) {
    assert(scenes_ && "this world has no scene source to instantiate templates from");
    return scenes_->instantiate(*this, source, parent);
}

void World::endConstruction(const std::vector<SceneObject*>& roots) {
    assert(constructionDepth_ > 0);
    if (--constructionDepth_ > 0)
        return;
    for (SceneObject* root : roots)
        if (root->activeInHierarchy())
            propagateActivation(*root);
}

void World::destroy(SceneObject& object) {
    if (object.destroyPending_)
        return;
    object.destroyPending_ = true;
    destroyQueue_.emplace_back(&object);
}

void World::destroy(Component& component) {
    if (component.destroying_)
        return;
    component.destroying_ = true;
    componentDestroyQueue_.emplace_back(&component);
}

void World::keepAcrossSceneLoads(SceneObject& object) {
    object.setParent(nullptr);
    object.survivesSceneLoad_ = true;
}

void World::loadScene(int buildIndex) {
    requestedScene_ = buildIndex;
}

bool World::loadSceneNow(int buildIndex) {
    if (inFrame_ || loadingScene_ || walkingRoots_ > 0) {
        Log::fault("loadSceneNow(" + std::to_string(buildIndex) +
                   ") refused: the scene cannot be replaced inside a frame, a scene load or a walk of the "
                   "roots; loadScene(" +
                   std::to_string(buildIndex) + ") loads it at the end of the frame");
        return false;
    }
    return replaceScene(buildIndex);
}

// Building the new scene calls components back; they may ask for another load, not perform one.
bool World::replaceScene(int buildIndex) {
    loadingScene_ = true;
    // The commit only starts: a load never waits for the disk. Pause and quit still wait.
    store_.startCommit();
    clearScene();
    requestedScene_ = -1;
    sceneLoadFailed_ = !scenes_ || !scenes_->buildScene(*this, buildIndex);
    loadingScene_ = false;
    if (sceneLoadFailed_) {
        Log::fault("scene " + std::to_string(buildIndex) + " could not be loaded");
        return false;
    }
    sceneIndex_ = buildIndex;
    ++sceneLoadCount_;
    return true;
}

void World::advanceFrame(float unscaledSeconds) {
    inFrame_ = true;
    if (paused_) {
        endFrame();
        return;
    }
    time_.beginFrame(unscaledSeconds);
    publishedTime_.store(time_.time(), std::memory_order_relaxed);
    audio_->drain();
    ui_->processFrame();
    runPhysicsTicks();
    runFirstFrames();
    runTicks(Component::FrameTick);
    mainThread_->runPending();
    timedCalls_->runDue(time_.time(), time_.frameCount());
    runRoutines();
    runStages(StageSlot::Animation);
    runStages(StageSlot::LookAt);
    runTicks(Component::LateFrameTick);
    runStages(StageSlot::Render);
    endFrame();
}

FrameStage& World::addStage(std::unique_ptr<FrameStage> stage) {
    FrameStage& added = *stage;
    stagesBySlot_[static_cast<size_t>(added.slot())].push_back(&added);
    stages_.push_back(std::move(stage));
    return added;
}

std::unique_ptr<FrameStage> World::removeStage(FrameStage& stage) {
    assert(!inFrame_ && "a stage cannot leave the frame order while the frame runs");
    std::erase(stagesBySlot_[static_cast<size_t>(stage.slot())], &stage);
    auto found = std::find_if(stages_.begin(), stages_.end(),
                              [&](const auto& owned) { return owned.get() == &stage; });
    assert(found != stages_.end() && "the stage was not added to this world");
    std::unique_ptr<FrameStage> removed = std::move(*found);
    stages_.erase(found);
    return removed;
}

// By index: a stage may add another while the slot runs; the new one runs from this slot on.
void World::runStages(StageSlot slot) {
    std::vector<FrameStage*>& stages = stagesBySlot_[static_cast<size_t>(slot)];
    for (size_t i = 0; i < stages.size(); ++i)
        stages[i]->run(*this);
}

void World::setPaused(bool paused) {
    if (paused_ == paused)
        return;
    paused_ = paused;
    if (paused)
        store_.flush();
    for (size_t i = 0; i < objects_.size(); ++i)
        for (size_t c = 0; c < objects_[i]->components_.size(); ++c)
            if (Component* component = objects_[i]->components_[c].get(); component->created_)
                component->onPause(paused);
}

void World::quit() {
    store_.flush();
}

services::ServiceDirectory& World::services() {
    assert(services_ && "the world was given no services");
    return *services_;
}

void World::queueContact(Component& receiver, Contact contact) {
    contacts_.push_back({Ref<Component>(&receiver), std::move(contact), {}});
}

void World::queueTrigger(Component& receiver, SceneObject& other) {
    contacts_.push_back({Ref<Component>(&receiver), {}, Ref<SceneObject>(&other)});
}

std::vector<SceneObject*> World::roots() const {
    std::vector<SceneObject*> found;
    forEachRoot([&](SceneObject* root) { found.push_back(root); });
    return found;
}

SceneObject* World::findRoot(std::string_view name) const {
    for (const auto& object : objects_)
        if (!object->parent() && object->activeSelf() && object->name == name && !object->doomed_)
            return object.get();
    return nullptr;
}

// ---- activation -------------------------------------------------------------------------------

void World::attach(Component& component) {
    if (component.ticks_ & Component::PhysicsTick)
        physicsTickers_.push_back(&component);
    if (component.ticks_ & Component::FrameTick)
        frameTickers_.push_back(&component);
    if (component.ticks_ & Component::LateFrameTick)
        lateTickers_.push_back(&component);
    SceneObject& object = component.object();
    if (constructing() || !object.activeInHierarchy())
        return;
    component.created_ = true;
    component.onCreated();
    component.onPause(false);
    if (component.enabled_ && object.activeInHierarchy())
        activate(component);
}

void World::activate(Component& component) {
    if (component.active_ || component.destroying_)
        return;
    component.active_ = true;
    if (!component.started_)
        pendingFirstFrame_.emplace_back(&component);
    component.onActivated();
}

// Routines belong to the object's activity, not the component's switch: disabling a component
// leaves its routines running, deactivating its object ends them.
void World::deactivate(Component& component) {
    if (!component.active_)
        return;
    component.active_ = false;
    if (!component.object().activeInHierarchy())
        stopRoutinesOf(component);
    component.onDeactivated();
}

// Callbacks may add components, children or deactivate the object itself, so every step re-reads
// the live state instead of trusting what it saw when it started.
void World::propagateActivation(SceneObject& object) {
    for (size_t i = 0; i < object.components_.size() && object.activeInHierarchy(); ++i) {
        Component& component = *object.components_[i];
        if (!component.created_) {
            component.created_ = true;
            component.onCreated();
            component.onPause(false);
        }
        if (component.enabled_ && object.activeInHierarchy())
            activate(component);
    }
    std::vector<Pose*> children = object.pose.children();
    for (Pose* child : children)
        if (child->object().activeInHierarchy())
            propagateActivation(child->object());
}

void World::propagateDeactivation(SceneObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i)
        deactivate(*object.components_[i]);
    std::vector<Pose*> children = object.pose.children();
    for (Pose* child : children)
        propagateDeactivation(child->object());
}

// ---- the frame --------------------------------------------------------------------------------

void World::runPhysicsTicks() {
    physicsAccumulator_ += time_.deltaTime();
    while (physicsAccumulator_ >= Time::physicsStep) {
        physicsAccumulator_ -= Time::physicsStep;
        runTicks(Component::PhysicsTick);
        runStages(StageSlot::Physics);
        dispatchContacts();
    }
}

void World::runFirstFrames() {
    while (!pendingFirstFrame_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingFirstFrame_);
        for (const Ref<Component>& pending : batch)
            if (Component* component = pending.get();
                component && component->active_ && !component->started_) {
                component->started_ = true;
                component->onFirstFrame();
            }
    }
}

void World::runTicks(unsigned tick) {
    std::vector<Component*>& tickers = tick == Component::PhysicsTick ? physicsTickers_
                                       : tick == Component::FrameTick ? frameTickers_
                                                                      : lateTickers_;
    size_t count = tickers.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = tickers[i];
        if (!component || !component->active_ || !component->started_)
            continue;
        if (tick == Component::PhysicsTick)
            component->onPhysicsTick();
        else if (tick == Component::FrameTick)
            component->onFrameTick();
        else
            component->onLateFrameTick();
    }
}

// Two buffers trade places, so contacts queued by callbacks wait for the next step and no step
// allocates once the buffers have grown.
void World::dispatchContacts() {
    dispatching_.swap(contacts_);
    for (const PendingContact& pending : dispatching_) {
        Component* receiver = pending.receiver.get();
        if (!receiver || !receiver->active_)
            continue;
        if (SceneObject* other = pending.triggerOther.get())
            receiver->onTriggerEnter(*other);
        else
            receiver->onContactBegin(pending.contact);
    }
    dispatching_.clear();
}

// ---- routines ---------------------------------------------------------------------------------

void World::startRoutine(Component& owner, Routine routine) {
    if (!owner.activeAndEnabled()) {
        Log::warning("a timed routine cannot start on an inactive object; activate it first");
        return;
    }
    auto running = std::make_unique<RunningRoutine>(RunningRoutine{&owner, std::move(routine)});
    routines_.push_back(std::move(running));
    RunningRoutine& started = *routines_.back();
    RunningRoutine* outer = resuming_;
    resuming_ = &started;
    started.routine.resume();
    resuming_ = outer;
    noteSuspension(started);
}

void World::noteSuspension(RunningRoutine& running) {
    running.suspendedFrame = time_.frameCount();
    if (running.stopped || running.routine.done())
        return;
    const auto& state = running.routine.state();
    const double now =
        state.wait == Routine::promise_type::Wait::RealSeconds ? time_.unscaledTime() : time_.time();
    running.resumeAt = now + state.seconds;
}

bool World::routineReady(const RunningRoutine& running) const {
    if (running.stopped || running.routine.done() || time_.frameCount() <= running.suspendedFrame)
        return false;
    auto& state = running.routine.state();
    switch (state.wait) {
    case Routine::promise_type::Wait::Seconds:
        return time_.time() >= running.resumeAt;
    case Routine::promise_type::Wait::RealSeconds:
        return time_.unscaledTime() >= running.resumeAt;
    case Routine::promise_type::Wait::Until:
        return state.condition();
    default:
        return true;
    }
}

void World::runRoutines() {
    for (size_t i = 0; i < routines_.size(); ++i) {
        RunningRoutine& running = *routines_[i];
        if (!routineReady(running))
            continue;
        resuming_ = &running;
        running.routine.resume();
        resuming_ = nullptr;
        noteSuspension(running);
    }
    std::erase_if(routines_, [](const auto& running) { return running->stopped || running->routine.done(); });
}

void World::stopRoutinesOf(const Component& owner) {
    for (auto& running : routines_)
        if (running->owner == &owner && !running->stopped) {
            running->stopped = true;
            // A routine that stops its own object finishes its current step; it is freed afterwards.
            if (running.get() != resuming_)
                running->routine.stop();
        }
}

// ---- end of frame -----------------------------------------------------------------------------

void World::endFrame() {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(componentDestroyQueue_);
        for (const Ref<Component>& component : components)
            if (Component* target = component.get())
                destroyComponentNow(*target);
        std::vector<Ref<SceneObject>> objects;
        objects.swap(destroyQueue_);
        for (const Ref<SceneObject>& object : objects)
            if (SceneObject* target = object.get(); target && !target->doomed_)
                doom(*target);
        eraseDoomed();
    }
    if (tickListsDirty_) {
        for (auto* tickers : {&physicsTickers_, &frameTickers_, &lateTickers_})
            std::erase(*tickers, nullptr);
        tickListsDirty_ = false;
    }
    inFrame_ = false;
    if (requestedScene_ >= 0)
        replaceScene(requestedScene_);
    store_.commitBetweenFrames();
}

// Calls the subtree's components back and marks it for eraseDoomed.
void World::doom(SceneObject& object) {
    if (object.activeInHierarchy())
        propagateDeactivation(object);
    std::vector<SceneObject*> subtree{&object};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Pose* child : subtree[i]->pose.children())
            subtree.push_back(&child->object());
    for (SceneObject* member : subtree) {
        member->doomed_ = true;
        for (size_t c = 0; c < member->components_.size(); ++c) {
            Component& component = *member->components_[c];
            if (component.created_)
                component.onDestroyed();
            forget(component);
        }
    }
    object.pose.detach();
}

void World::destroyComponentNow(Component& component) {
    deactivate(component);
    if (component.created_)
        component.onDestroyed();
    forget(component);
    SceneObject& owner = *component.object_;
    std::erase_if(owner.components_, [&](const auto& candidate) { return candidate.get() == &component; });
    ++owner.componentChanges_;
}

void World::eraseDoomed() {
    std::erase_if(objects_, [](const auto& object) { return object->doomed_; });
}

void World::forget(Component& component) {
    stopRoutinesOf(component);
    if (component.ticks_ == 0)
        return;
    for (auto* tickers : {&physicsTickers_, &frameTickers_, &lateTickers_})
        for (Component*& ticker : *tickers)
            if (ticker == &component) {
                ticker = nullptr;
                tickListsDirty_ = true;
            }
}

void World::clearScene() {
    for (SceneObject* root : roots())
        if (!root->survivesSceneLoad_)
            doom(*root);
    eraseDoomed();
    std::erase_if(pendingFirstFrame_, [](const Ref<Component>& pending) { return !pending; });
}

} // namespace engine
