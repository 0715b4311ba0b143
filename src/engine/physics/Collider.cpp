#include "engine/physics/Collider.h"

#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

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

void Collider::shapeChanged() {
    if (activeAndEnabled())
        world().physics().markChanged(*this);
}

} // namespace engine
