#include "audio/VibrationManager.h"

#include "engine/TypeRegistry.h"

namespace game {

void VibrationManager::registerType() { engine::TypeRegistry::instance().add<VibrationManager>("VibrationManager"); }

} // namespace game
