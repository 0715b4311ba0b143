/*
 * Registers a marker component that has no fields or methods.
 */
#include "props/GizmoShow.h"

#include "engine/TypeRegistry.h"

namespace game {

void GizmoShow::registerType() {
    engine::TypeRegistry::instance().add<GizmoShow>("GizmoShow");
}

} // namespace game
