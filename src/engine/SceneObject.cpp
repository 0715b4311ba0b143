/*
 * Keeps an object's active state and its place in the pose tree in step with the callbacks its
 * World sends. Parent and child links are read from the poses, so lookups go through Pose and back
 * to the owning object. Both setActive and setParent end in announceActivation, which recomputes
 * the subtree's cached flags and then has the World call components back if this object's state
 * flipped.
 */
#include "engine/SceneObject.h"

#include "engine/FrameStage.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"

#include <algorithm>

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : name(std::move(name)), world_(world) {}

// The world erases a whole destroyed subtree at once, so there is no parent or child left to unlink.
SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active)
        return;
    bool wasActive = activeInHierarchy_;
    activeSelf_ = active;
    announceActivation(wasActive);
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorldPose) {
    if (newParent == parent())
        return;
    // Read before attach, since afterwards the matrix would be taken through the new parent.
    glm::mat4 world = pose.worldMatrix();
    bool wasActive = activeInHierarchy_;
    pose.attach(newParent ? &newParent->pose : nullptr);
    for (const auto& stage : world_.stages_)
        stage->reparented(*this);
    if (keepWorldPose) {
        // The old world matrix is expressed in the new parent's space: world x = 5 under an
        // unrotated, unscaled parent at x = 2 becomes local x = 3.
        glm::mat4 local = newParent ? glm::inverse(newParent->pose.worldMatrix()) * world : world;
        pose.setLocalPosition(glm::vec3(local[3]));
        glm::vec3 scale(glm::length(glm::vec3(local[0])), glm::length(glm::vec3(local[1])),
                        glm::length(glm::vec3(local[2])));
        pose.setLocalScale(scale);
        glm::mat3 rotation(glm::vec3(local[0]) / scale.x, glm::vec3(local[1]) / scale.y,
                           glm::vec3(local[2]) / scale.z);
        pose.setLocalRotation(glm::quat_cast(rotation));
    }
    announceActivation(wasActive);
}

SceneObject* SceneObject::child(size_t index) const {
    Pose* childPose = pose.child(index);
    return childPose ? &childPose->object() : nullptr;
}

// Siblings leave without reordering the rest, so a child still present has slid towards the front.
size_t SceneObject::indexAfterMoved(const std::vector<Pose*>& children, const Pose* child, size_t index) {
    // The caller has already checked `index`, so the search runs down from the slot before it. A
    // child that slid from 3 to 2 gives 3, where its next sibling now stands.
    for (size_t i = std::min(index, children.size()); i-- > 0;)
        if (children[i] == child)
            return i + 1;
    return std::min(index, children.size());
}

SceneObject* SceneObject::findChild(std::string_view childName) const {
    for (Pose* childPose : pose.children())
        if (childPose->object().name == childName)
            return &childPose->object();
    return nullptr;
}

Component* SceneObject::addComponent(std::unique_ptr<Component> component, const ComponentType* type,
                                     unsigned ticks) {
    Component* added = component.get();
    // The owner and ticks must be set before attach, which reads both and may call onCreated at
    // once.
    added->object_ = this;
    added->type_ = type ? type : TypeRegistry::instance().find(std::type_index(typeid(*added)));
    added->ticks_ = ticks;
    components_.push_back(std::move(component));
    ++componentChanges_;
    world_.attach(*added);
    return added;
}

void SceneObject::announceActivation(bool wasActive) {
    refreshActiveInHierarchy();
    if (wasActive == activeInHierarchy_ || world_.constructing())
        return;
    if (activeInHierarchy_)
        world_.propagateActivation(*this);
    else
        world_.propagateDeactivation(*this);
}

void SceneObject::refreshActiveInHierarchy() {
    SceneObject* up = parent();
    // Settled before the loop below, as each child reads its parent's flag.
    activeInHierarchy_ = activeSelf_ && (!up || up->activeInHierarchy_);
    for (Pose* childPose : pose.children())
        childPose->object().refreshActiveInHierarchy();
}

} // namespace engine
