/*
 * Registers animfalse with its controller field and makes offAnim callable by name.
 */
#include "props/animfalse.h"

#include "engine/TypeRegistry.h"

namespace game {

void animfalse::registerType() {
    engine::TypeRegistry::instance()
        .add<animfalse>("animfalse")
        .ENGINE_FIELD(anim)
        .method("offAnim", &animfalse::offAnim);
}

} // namespace game
