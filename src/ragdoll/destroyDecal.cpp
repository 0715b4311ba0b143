/*
 * Destroys the decal's object, and registers desDecal under the same name that onActivated passes
 * to its delayed invoke.
 */
#include "ragdoll/destroyDecal.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"

namespace game {

void destroyDecal::desDecal() {
    world().destroy(object());
}

void destroyDecal::registerType() {
    engine::TypeRegistry::instance()
        .add<destroyDecal>("destroyDecal")
        .method("desDecal", &destroyDecal::desDecal);
}

} // namespace game
