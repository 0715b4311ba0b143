#include "player/WebHandInputManager.h"

#include "engine/TypeRegistry.h"

namespace game {

void WebHandInputManager::registerType() {
    engine::TypeRegistry::instance()
        .add<WebHandInputManager>("WebHandInputManager")
        .field("MaxDistanceFromCamera", &WebHandInputManager::MaxDistanceFromCamera)
        .field("webController", &WebHandInputManager::webController)
        .field("ropeController", &WebHandInputManager::ropeController);
}

} // namespace game
