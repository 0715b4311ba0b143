/*
 * Switches its own object off through the method registered as "particles", the name onActivated
 * passes to invoke.
 */
#include "props/gameobjectoff.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"

namespace game {

void gameobjectoff::particles() {
    object().setActive(false);
}

void gameobjectoff::registerType() {
    engine::TypeRegistry::instance()
        .add<gameobjectoff>("gameobjectoff")
        .method("particles", &gameobjectoff::particles);
}

} // namespace game
