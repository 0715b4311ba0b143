/*
 * Ties a collider's presence in the physics world to its activation and marks it there when its
 * settings change.
 */
#include "engine/physics/Collider.h"

#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Copies field by field so that entry_, placementDue_ and addedAt_ stay this collider's own; a new
// setting must be added here by hand.
Collider& Collider::operator=(const Collider& other) {
    Component::operator=(other);
    trigger_ = other.trigger_;
    center_ = other.center_;
    return *this;
}

void Collider::onActivated() {
    world().physics().add(*this);
}

void Collider::onDeactivated() {
    world().physics().remove(*this);
}

void Collider::setTrigger(bool trigger) {
    trigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(const glm::vec3& center) {
    center_ = center;
    shapeChanged();
}

// An inactive collider is out of the physics world, so there is nothing to mark.
void Collider::shapeChanged() {
    if (activeAndEnabled())
        world().physics().markChanged(*this);
}

} // namespace engine
