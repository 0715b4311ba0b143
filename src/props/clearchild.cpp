/*
 * Frees the horse, a second body and the rider in one call.
 */
#include "props/clearchild.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/physics/RigidBody.h"

namespace game {

void clearchild::releaseHorse() {
    if (engine::RigidBody* horse = object().find<engine::RigidBody>()) {
        // This must precede the impulse, because a kinematic body does not respond to forces and
        // the push would be lost.
        horse->setKinematic(false);
        horse->addForce({0.0f, 0.0f, horsePush}, engine::ForceMode::Impulse);
    }
    rb->setKinematic(false);
    player->setParent(level.get());
}

void clearchild::registerType() {
    engine::TypeRegistry::instance()
        .add<clearchild>("clearchild")
        .ENGINE_FIELD(player)
        .ENGINE_FIELD(level)
        .ENGINE_FIELD(rb);
}

} // namespace game
