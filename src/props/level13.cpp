/*
 * Frees a carried object by making `rb` dynamic and disabling `anim`; both references must be
 * assigned beforehand.
 */
#include "props/level13.h"

#include "engine/TypeRegistry.h"
#include "engine/animation/AnimationController.h"
#include "engine/physics/RigidBody.h"

namespace game {

void level13::release() {
    rb->setKinematic(false);
    anim->setEnabled(false);
}

void level13::registerType() {
    engine::TypeRegistry::instance().add<level13>("level13").ENGINE_FIELD(anim).ENGINE_FIELD(rb);
}

} // namespace game
