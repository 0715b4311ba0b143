/*
 * Switches its object off 0.04 s after each activation, through a delayed call that finds delay()
 * by its registered name.
 */
#include "player/automuzzleoff.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"

namespace game {

void automuzzleoff::onActivated() {
    invoke("delay", flashSeconds);
}

void automuzzleoff::delay() {
    object().setActive(false);
}

void automuzzleoff::registerType() {
    engine::TypeRegistry::instance()
        .add<automuzzleoff>("automuzzleoff")
        .method("delay", &automuzzleoff::delay);
}

} // namespace game
