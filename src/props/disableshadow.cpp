/*
 * Registers disableshadow by name alone, exposing no fields or methods.
 */
#include "props/disableshadow.h"

#include "engine/TypeRegistry.h"

namespace game {

void disableshadow::registerType() {
    engine::TypeRegistry::instance().add<disableshadow>("disableshadow");
}

} // namespace game
