#include "engine/World.h"

#include "engine/Audio.h"
#include "engine/FrameStage.h"
#include "engine/Host.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Routines.h"
#include "engine/TimedCalls.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {
World* liveWorld = nullptr;
}

World::World(KeyValueStore& store, SceneSource* scenes, std::uint32_t seed)
    : store_(store), scenes_(scenes), random_(std::make_unique<Random>(seed)),
      input_(std::make_unique<Input>()), audio_(std::make_unique<Audio>()),
      timedCalls_(std::make_unique<TimedCalls>()), routines_(std::make_unique<Routines>(time_)) {
    assert(!liveWorld && "only one world may be live at a time");
    liveWorld = this;
}

World::~World() {
    for (const auto& object : objects_)
        object->destroyed_ = true;
    eraseDestroyed();
    if (liveWorld == this)
        liveWorld = nullptr;
}

World& World::current() {
    assert(liveWorld && "no live world");
    return *liveWorld;
}

Host& World::host() {
    return Host::of(*this);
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
    return scenes_->instantiate(host(), source, parent);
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

SceneObject* World::findRoot(std::string_view name) const {
    for (const auto& object : objects_)
        if (!object->parent() && object->activeSelf() && object->name == name && !object->destroyed_)
            return object.get();
    return nullptr;
}

services::ServiceDirectory& World::services() {
    assert(services_ && "the world was given no services");
    return *services_;
}

AnimationLibrary& World::animations() {
    assert(animations_ && "the world was given no animation library");
    return *animations_;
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
        routines_->stopAllOf(component);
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

void World::startRoutine(Component& owner, Routine routine) {
    if (!owner.activeAndEnabled()) {
        Log::warning("a timed routine cannot start on an inactive object; activate it first");
        return;
    }
    routines_->start(owner, std::move(routine));
}

// ---- destruction ------------------------------------------------------------------------------

// Destruction callbacks may mark more for destruction; that goes in the same frame.
void World::destroyQueued() {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(componentDestroyQueue_);
        for (const Ref<Component>& component : components)
            if (Component* target = component.get())
                destroyComponentNow(*target);
        std::vector<Ref<SceneObject>> objects;
        objects.swap(destroyQueue_);
        for (const Ref<SceneObject>& object : objects)
            if (SceneObject* target = object.get(); target && !target->destroyed_)
                destroyNow(*target);
        eraseDestroyed();
    }
    if (tickListsDirty_) {
        for (auto* tickers : {&physicsTickers_, &frameTickers_, &lateTickers_})
            std::erase(*tickers, nullptr);
        tickListsDirty_ = false;
    }
}

// Calls the subtree's components back and marks it for eraseDestroyed.
void World::destroyNow(SceneObject& object) {
    if (object.activeInHierarchy())
        propagateDeactivation(object);
    std::vector<SceneObject*> subtree{&object};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Pose* child : subtree[i]->pose.children())
            subtree.push_back(&child->object());
    for (SceneObject* member : subtree) {
        member->destroyed_ = true;
        for (size_t c = 0; c < member->components_.size(); ++c) {
            Component& component = *member->components_[c];
            if (component.created_)
                component.onDestroyed();
            stopCallbacks(component);
        }
    }
    object.pose.detach();
}

void World::destroyComponentNow(Component& component) {
    deactivate(component);
    if (component.created_)
        component.onDestroyed();
    stopCallbacks(component);
    SceneObject& owner = *component.object_;
    std::erase_if(owner.components_, [&](const auto& candidate) { return candidate.get() == &component; });
    ++owner.componentChanges_;
}

void World::eraseDestroyed() {
    std::erase_if(objects_, [](const auto& object) { return object->destroyed_; });
}

// Ends the component's routines and takes it off the tick lists (the holes close at the end of
// the frame, so a tick walk under way never shifts).
void World::stopCallbacks(Component& component) {
    routines_->stopAllOf(component);
    if (component.ticks_ == 0)
        return;
    for (auto* tickers : {&physicsTickers_, &frameTickers_, &lateTickers_})
        for (Component*& ticker : *tickers)
            if (ticker == &component) {
                ticker = nullptr;
                tickListsDirty_ = true;
            }
}

} // namespace engine
