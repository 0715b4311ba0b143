#include "engine/World.h"

#include "engine/Audio.h"
#include "engine/FrameStage.h"
#include "engine/Host.h"
#include "engine/Input.h"
#include "engine/InstancePool.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Routines.h"
#include "engine/TimedCalls.h"
#include "engine/TypeRegistry.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace engine {
namespace {
World* liveWorld = nullptr;
}

World::World(KeyValueStore& store, SceneSource* scenes, std::uint32_t seed)
    : store_(store), scenes_(scenes), random_(std::make_unique<Random>(seed)),
      input_(std::make_unique<Input>()), audio_(std::make_unique<Audio>()),
      timedCalls_(std::make_unique<TimedCalls>()), routines_(std::make_unique<Routines>(time_)),
      pool_(std::make_unique<InstancePool>()) {
    assert(!liveWorld && "only one world may be live at a time");
    liveWorld = this;
}

World::~World() {
    dropPool();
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
    if (!pool_->keeps(source))
        return scenes_->instantiate(host(), source, parent);
    if (PooledInstance* waiting = pool_->take(source))
        return reinstate(*waiting, parent);
    return instantiatePooled(source, parent);
}

// ---- pooled instances -------------------------------------------------------------------------

// Each one made here lives its first life at once and waits (physics builds its bodies as they go
// to wait), so that taking it in play builds nothing.
void World::pool(const Template& source, int count) {
    assert(scenes_ && "this world has no scene source to instantiate templates from");
    pool_->keep(source);
    for (int made = 0; made < count; ++made) {
        SceneObject* root = instantiatePooled(source, nullptr);
        if (!root)
            return;
        if (!root->poolInstance_ || !canPark(*root->poolInstance_, *root)) {
            Log::fault("instances of " + root->name +
                       " cannot be pooled: one of its components cannot be reset");
            destroyNow(*root);
            eraseDestroyed();
            return;
        }
        park(*root->poolInstance_);
        eraseDestroyed();
    }
}

// A new instance's objects are the last ones made, in slot order.
SceneObject* World::instantiatePooled(const Template& source, SceneObject* parent) {
    size_t first = objects_.size();
    SceneObject* root = scenes_->instantiate(host(), source, parent);
    if (!root)
        return nullptr;
    size_t count = scenes_->objectCount(source);
    if (count == 0)
        return root;
    assert(first + count <= objects_.size() && objects_[first].get() == root);
    std::vector<SceneObject*> slots(count);
    for (size_t i = 0; i < count; ++i)
        slots[i] = objects_[first + i].get();
    PooledInstance& instance = pool_->add(source, std::move(slots));
    for (SceneObject* object : instance.slots)
        object->poolInstance_ = &instance;
    return root;
}

// The objects come back last in creation order, as new ones would, and are called back as new.
SceneObject* World::reinstate(PooledInstance& instance, SceneObject* parent) {
    for (std::unique_ptr<SceneObject>& object : instance.waiting)
        objects_.push_back(std::move(object));
    instance.waiting.clear();
    SceneObject* root = instance.slots.front();
    host().beginConstruction();
    for (SceneObject* object : instance.slots)
        renew(*object);
    root->pose.attach(parent ? &parent->pose : nullptr);
    scenes_->reinstate(*instance.source, instance.slots);
    root->refreshActiveInHierarchy();
    host().endConstruction(std::span<SceneObject* const>(&root, 1));
    return root;
}

void World::renew(SceneObject& object) {
    object.destroyPending_ = object.destroyed_ = object.returningToPool_ = false;
    object.activeSelf_ = true;
    for (const std::unique_ptr<Component>& component : object.components_) {
        component->enabled_ = true;
        component->created_ = component->active_ = component->started_ = component->destroying_ = false;
        component->type_->resetValues(*component);
        attach(*component);
    }
}

bool World::canPark(const PooledInstance& instance, const SceneObject& object) const {
    return instance.whole && instance.slots.front() == &object &&
           scenes_->stillFits(*instance.source, instance.slots);
}

// Called back as a destroyed instance is; its Refs and timed calls end with this life, and
// eraseDestroyed hands its objects to the instance rather than freeing them.
void World::park(PooledInstance& instance) {
    SceneObject& root = *instance.slots.front();
    for (SceneObject* member : instance.slots)
        member->returningToPool_ = true;
    if (root.activeInHierarchy())
        propagateDeactivation(root);
    for (SceneObject* member : instance.slots) {
        member->destroyed_ = true;
        for (const std::unique_ptr<Component>& component : member->components_) {
            if (component->created_)
                component->onDestroyed();
            stopCallbacks(*component);
            component->beginNewLife();
        }
        member->beginNewLife();
    }
    root.pose.detach();
}

// An object destroyed for good: its instance ends with its root, and cannot be pooled without
// one of its other objects.
void World::leavePool(SceneObject& member) {
    PooledInstance& instance = *member.poolInstance_;
    if (&member == instance.slots.front()) {
        forgetInstance(instance);
        return;
    }
    instance.whole = false;
    std::replace(instance.slots.begin(), instance.slots.end(), &member, static_cast<SceneObject*>(nullptr));
    member.poolInstance_ = nullptr;
}

void World::forgetInstance(PooledInstance& instance) {
    for (SceneObject* object : instance.slots)
        if (object)
            object->poolInstance_ = nullptr;
    pool_->forget(instance);
}

// The waiting objects go without callbacks: each had its onDestroyed when it began to wait.
void World::dropPool() {
    for (const std::unique_ptr<PooledInstance>& instance : pool_->instances())
        if (instance->waiting.empty())
            for (SceneObject* object : instance->slots)
                if (object)
                    object->poolInstance_ = nullptr;
    pool_->clear();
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

namespace {

// Visits the children the object has now, even those that callbacks move away meanwhile; a copy
// of a few of them stays on the stack, so the walk allocates nothing.
template <class Visit> void forEachChildAsFound(const SceneObject& object, const Visit& visit) {
    const std::vector<Pose*>& children = object.pose.children();
    std::array<Pose*, 16> few;
    std::vector<Pose*> many;
    std::span<Pose* const> found;
    if (children.size() <= few.size()) {
        std::copy(children.begin(), children.end(), few.begin());
        found = {few.data(), children.size()};
    } else {
        many = children;
        found = many;
    }
    for (Pose* child : found)
        visit(child->object());
}

} // namespace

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
    forEachChildAsFound(object, [&](SceneObject& child) {
        if (child.activeInHierarchy())
            propagateActivation(child);
    });
}

void World::propagateDeactivation(SceneObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i)
        deactivate(*object.components_[i]);
    forEachChildAsFound(object, [&](SceneObject& child) { propagateDeactivation(child); });
}

void World::startRoutine(Component& owner, Routine routine) {
    if (!owner.activeAndEnabled()) {
        Log::warning("a timed routine cannot start on an inactive object; activate it first");
        return;
    }
    routines_->start(owner, std::move(routine));
}

// ---- destruction ------------------------------------------------------------------------------

// Destruction callbacks may mark more for destruction; that goes in the same frame. The queues
// trade places with buffers that keep their room, so destroying allocates nothing.
void World::destroyQueued() {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        componentsDestroying_.swap(componentDestroyQueue_);
        for (const Ref<Component>& component : componentsDestroying_)
            if (Component* target = component.get())
                destroyComponentNow(*target);
        componentsDestroying_.clear();
        objectsDestroying_.swap(destroyQueue_);
        for (const Ref<SceneObject>& object : objectsDestroying_)
            if (SceneObject* target = object.get(); target && !target->destroyed_)
                destroyNow(*target);
        objectsDestroying_.clear();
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
    if (object.poolInstance_ && canPark(*object.poolInstance_, object)) {
        park(*object.poolInstance_);
        return;
    }
    if (object.activeInHierarchy())
        propagateDeactivation(object);
    std::vector<SceneObject*> subtree{&object};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Pose* child : subtree[i]->pose.children())
            subtree.push_back(&child->object());
    for (SceneObject* member : subtree) {
        if (member->poolInstance_)
            leavePool(*member);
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
    if (owner.poolInstance_)
        owner.poolInstance_->whole = false;
    std::erase_if(owner.components_, [&](const auto& candidate) { return candidate.get() == &component; });
    ++owner.componentChanges_;
}

// One pass: objects destroyed for good are freed, those of pooled instances go to wait by slot.
void World::eraseDestroyed() {
    size_t kept = 0;
    for (std::unique_ptr<SceneObject>& object : objects_) {
        if (!object->destroyed_) {
            if (&objects_[kept] != &object)
                objects_[kept] = std::move(object);
            ++kept;
        } else if (object->returningToPool_) {
            PooledInstance& instance = *object->poolInstance_;
            if (instance.waiting.empty())
                instance.waiting.resize(instance.slots.size());
            size_t slot = size_t(std::find(instance.slots.begin(), instance.slots.end(), object.get()) -
                                 instance.slots.begin());
            instance.waiting[slot] = std::move(object);
            if (std::all_of(instance.waiting.begin(), instance.waiting.end(),
                            [](const auto& waiting) { return waiting != nullptr; }))
                pool_->putBack(instance);
        }
    }
    objects_.resize(kept);
    objects_.reserve(kept + pool_->waitingObjects()); // so that no instance taken back allocates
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
