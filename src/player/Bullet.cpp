/*
 * Passes a launch velocity to the rigid body looked up on creation, and for cannon balls turns
 * gravity on after a delay.
 */
#include "player/Bullet.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/physics/RigidBody.h"

namespace game {

void Bullet::onCreated() {
    _rb = object().find<engine::RigidBody>();
}

void Bullet::onFirstFrame() {
    // The delayed call goes by name, so the string must match the one in registerType.
    if (isCannon)
        invoke("rbactive", cannonStraightSeconds);
}

void Bullet::Init(const glm::vec3& vel) {
    if (_rb)
        _rb->setVelocity(vel);
}

void Bullet::rbactive() {
    if (_rb)
        _rb->setUsesGravity(true);
}

void Bullet::registerType() {
    engine::TypeRegistry::instance().add<Bullet>("Bullet").ENGINE_FIELD(_trail).ENGINE_FIELD(isCannon).method(
        "rbactive", &Bullet::rbactive);
}

} // namespace game
