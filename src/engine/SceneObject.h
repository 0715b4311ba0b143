#pragma once

#include "engine/Component.h"
#include "engine/Pose.h"
#include "engine/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;
struct PooledInstance;

// A node of the scene: a name, a tag, a layer, an active flag, a pose in the pose tree and a list
// of components. Created and destroyed through its World.
class alignas(64) SceneObject : public Tracked {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject();

    // The layer and the pose lead the object, which starts a cache line, as the physics sync reads
    // both for every body in every step.
    int layer = 0;
    Pose pose{*this};
    std::string name;
    std::string tag = "Untagged";

    /// The world this object lives in.
    World& world() const { return world_; }

    /// The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// Whether the object and all its ancestors are active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Sets the object's own active flag, with activation callbacks through its subtree.
    void setActive(bool active);

    /// The parent object, or nullptr for a root.
    SceneObject* parent() const { return pose.parent() ? &pose.parent()->object() : nullptr; }
    /// Moves this object under `parent` (nullptr: to the root), keeping its world pose if asked.
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    /// The number of children.
    size_t childCount() const { return pose.children().size(); }
    /// The child at `index`, or nullptr.
    SceneObject* child(size_t index) const;
    /// The first child called `childName`, or nullptr.
    SceneObject* findChild(std::string_view childName) const;

    /// Adds a component of type T and calls it back as its activation state requires.
    template <class T> T* addComponent();
    /// Adds an already built component.
    Component* addComponent(std::unique_ptr<Component> component, const ComponentType* type, unsigned ticks);
    /// The components in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// How many times a component was added to or removed from this object, so that a list kept
    /// of some of its components can tell when to look again.
    std::uint64_t componentChanges() const { return componentChanges_; }

    /// The first component of type T on this object, or nullptr.
    template <class T> T* find() const;
    /// The first component of type T on this object or its nearest ancestor, or nullptr.
    template <class T> T* findInParents() const;
    /// The first component of type T on this object or a descendant, depth first.
    template <class T> T* findInChildren(bool includeInactive = false) const;
    /// Every component of type T on this object and its descendants, depth first.
    template <class T> std::vector<T*> findAllInChildren(bool includeInactive = false) const;
    /// Calls `visit` with every component of type T on this object and its descendants, depth
    /// first, without collecting them first. Components and children that `visit` adds are not
    /// visited in this walk.
    template <class T, class Visit>
    void forEachInChildren(Visit&& visit, bool includeInactive = false) const {
        walk<T>(
            [&](T* found) {
                visit(found);
                return false;
            },
            includeInactive);
    }

    /// Whether the object was marked for destruction at the end of this frame.
    bool destroyPending() const { return destroyPending_; }
    /// Whether the object is being taken apart to wait in its template's pool rather than freed.
    bool returningToPool() const { return returningToPool_; }

private:
    friend class World;
    friend class Host;
    // Visits depth first until `visit` returns true; returns whether it did.
    template <class T, class Visit> bool walk(const Visit& visit, bool includeInactive) const;
    // The index after `child`, which stood at `index` before its visit moved it or a sibling
    // before it away; `index` itself when it is gone.
    static size_t indexAfterMoved(const std::vector<Pose*>& children, const Pose* child, size_t index);
    void announceActivation(bool wasActive);
    void refreshActiveInHierarchy();

    World& world_;
    std::vector<std::unique_ptr<Component>> components_;
    PooledInstance* poolInstance_ = nullptr; // the pooled instance the object belongs to, if any
    std::uint64_t componentChanges_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false; // marked, goes at the end of the frame
    bool destroyed_ = false;      // called back as destroyed, erased next
    bool survivesSceneLoad_ = false;
    bool returningToPool_ = false;
};

template <class T> T* SceneObject::addComponent() {
    return static_cast<T*>(addComponent(std::make_unique<T>(), nullptr, Component::ticksOf<T>()));
}

template <class T> T* SceneObject::find() const {
    for (const auto& component : components_)
        if (auto* found = dynamic_cast<T*>(component.get()))
            return found;
    return nullptr;
}

template <class T> T* SceneObject::findInParents() const {
    for (const SceneObject* object = this; object; object = object->parent())
        if (T* found = object->find<T>())
            return found;
    return nullptr;
}

template <class T> T* SceneObject::findInChildren(bool includeInactive) const {
    T* first = nullptr;
    walk<T>(
        [&](T* found) {
            first = found;
            return true;
        },
        includeInactive);
    return first;
}

template <class T> std::vector<T*> SceneObject::findAllInChildren(bool includeInactive) const {
    std::vector<T*> found;
    forEachInChildren<T>([&](T* match) { found.push_back(match); }, includeInactive);
    return found;
}

// By index, up to the counts the walk found on arrival: `visit` may add components and children
// (they wait for the next walk) or move a child away, and the walk never stands on moved memory.
// After each child it goes on from wherever that child now stands, so a child moved away does not
// make its next sibling slide under an index already passed.
template <class T, class Visit> bool SceneObject::walk(const Visit& visit, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_)
        return false;
    const std::vector<Pose*>& children = pose.children();
    size_t componentsOnArrival = components_.size(), childrenOnArrival = children.size();
    for (size_t i = 0; i < componentsOnArrival && i < components_.size(); ++i)
        if (auto* match = dynamic_cast<T*>(components_[i].get()); match && visit(match))
            return true;
    for (size_t i = 0, visited = 0; visited < childrenOnArrival && i < children.size(); ++visited) {
        const Pose* child = children[i];
        if (child->object().walk<T>(visit, includeInactive))
            return true;
        i = i < children.size() && children[i] == child ? i + 1 : indexAfterMoved(children, child, i);
    }
    return false;
}

} // namespace engine
