/*
 * Enters ImpactSurface in the type registry together with its surface field.
 */
#include "audio/ImpactSurface.h"

#include "engine/TypeRegistry.h"

namespace game {

void ImpactSurface::registerType() {
    engine::TypeRegistry::instance().add<ImpactSurface>("ImpactSurface").ENGINE_FIELD(surface);
}

} // namespace game
