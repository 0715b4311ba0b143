/*
 * Registers a component that has no fields or behaviour of its own.
 */
#include "props/AutoObjectPlacement.h"

#include "engine/TypeRegistry.h"

namespace game {

void AutoObjectPlacement::registerType() {
    engine::TypeRegistry::instance().add<AutoObjectPlacement>("AutoObjectPlacement");
}

} // namespace game
