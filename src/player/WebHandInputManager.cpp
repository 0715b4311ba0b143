#include "player/WebHandInputManager.h"

#include "engine/TypeRegistry.h"

namespace game {

void WebHandInputManager::registerType() {
    engine::TypeRegistry::instance()
        .add<WebHandInputManager>("WebHandInputManager")
        .ENGINE_FIELD(MaxDistanceFromCamera)
        .ENGINE_FIELD(webController)
        .ENGINE_FIELD(ropeController);
}

} // namespace game
