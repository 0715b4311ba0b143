/*
 * Activates `glow` through the method registered as "glowon", the name onActivated invokes; an
 * unset `glow` is skipped.
 */
#include "props/onglow.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"

namespace game {

void onglow::glowon() {
    if (glow)
        glow->setActive(true);
}

void onglow::registerType() {
    engine::TypeRegistry::instance().add<onglow>("onglow").ENGINE_FIELD(glow).method("glowon",
                                                                                     &onglow::glowon);
}

} // namespace game
