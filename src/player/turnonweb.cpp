/*
 * Registers the two model references that WebHandInputManager::showGrabModel() switches on at a
 * grab.
 */
#include "player/turnonweb.h"

#include "engine/TypeRegistry.h"

namespace game {

void turnonweb::registerType() {
    engine::TypeRegistry::instance()
        .add<turnonweb>("turnonweb")
        .ENGINE_FIELD(webModel)
        .ENGINE_FIELD(ropeModel);
}

} // namespace game
