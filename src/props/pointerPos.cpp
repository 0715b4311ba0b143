/*
 * Registers the marker type as "pointerPos", with no fields.
 */
#include "props/pointerPos.h"

#include "engine/TypeRegistry.h"

namespace game {

void pointerPos::registerType() {
    engine::TypeRegistry::instance().add<pointerPos>("pointerPos");
}

} // namespace game
