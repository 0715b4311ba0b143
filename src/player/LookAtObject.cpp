/*
 * Turns its own object toward the target's current position each frame, and leaves the rotation
 * alone while no target is set.
 */
#include "player/LookAtObject.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"

namespace game {

void LookAtObject::onFrameTick() {
    if (ToLookAtObject)
        object().pose.lookAt(ToLookAtObject->pose.position());
}

void LookAtObject::registerType() {
    engine::TypeRegistry::instance().add<LookAtObject>("LookAtObject").ENGINE_FIELD(ToLookAtObject);
}

} // namespace game
