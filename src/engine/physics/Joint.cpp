/*
 * Adds the joint to the physics world while it is active and marks its link for rebuilding when
 * the connected body or anchor changes.
 */
#include "engine/physics/Joint.h"

#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Joint::onActivated() {
    world().physics().add(*this);
}

void Joint::onDeactivated() {
    world().physics().remove(*this);
}

void Joint::connect(RigidBody* body) {
    connectedBody_ = body;
    changed();
}

void Joint::setAnchor(const glm::vec3& anchor) {
    anchor_ = anchor;
    changed();
}

// Without a record there is no link to rebuild, so the new values are just kept.
void Joint::changed() {
    if (record_)
        world().physics().markChanged(*this);
}

} // namespace engine
