/*
 * Turns the deactivation of one object into the activation of another, and does nothing when no
 * target is set.
 */
#include "props/OndisableOnSomething.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"

namespace game {

void OndisableOnSomething::onDeactivated() {
    if (OnSomething)
        OnSomething->setActive(true);
}

void OndisableOnSomething::registerType() {
    engine::TypeRegistry::instance()
        .add<OndisableOnSomething>("OndisableOnSomething")
        .ENGINE_FIELD(OnSomething);
}

} // namespace game
