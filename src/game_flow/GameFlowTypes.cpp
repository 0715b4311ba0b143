/*
 * Prepares the shared statics and registers the level flow's component types.
 */
#include "game_flow/GameFlowTypes.h"

#include "engine/TypeRegistry.h"
#include "game_core/GlobalConstant.h"
#include "game_core/GlobalThread.h"
#include "game_flow/GamePlayManager.h"
#include "game_flow/LevelData.h"
#include "game_flow/LoadingProgress.h"
#include "game_flow/UIManager.h"

namespace game {

void registerGameFlowTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    // Run at once as well as registered, so the texts and the log switch are already in their
    // starting state when the types below register.
    GlobalConstant::resetStatics();
    registry.addProcessReset(&GlobalConstant::resetStatics);
    registry.addProcessReset(&GlobalThread::resetStatics);
    LevelData::registerType();
    GamePlayManager::registerType();
    UIManager::registerType();
    LoadingProgress::registerType();
}

} // namespace game
