/*
 * Fills the type registry with the engine's and the game's types, so that components can be found
 * by name. A static flag makes the work happen at the first call, and later calls return at once.
 */
#include "game_flow/GameTypes.h"

#include "ads/AdsTypes.h"
#include "analytics/AnalyticsTypes.h"
#include "audio/AudioTypes.h"
#include "engine/TypeRegistry.h"
#include "engine/data/EngineTypes.h"
#include "game_core/GlobalConstant.h"
#include "game_core/GlobalThread.h"
#include "game_flow/GamePlayManager.h"
#include "game_flow/LevelData.h"
#include "game_flow/LoadingProgress.h"
#include "game_flow/UIManager.h"
#include "player/PlayerTypes.h"
#include "props/PropTypes.h"
#include "ragdoll/RagdollTypes.h"
#include "selection/SelectionTypes.h"
#include "ui/UiTypes.h"

namespace game {

// Each folder registers its own types; this folder's own come first.
void registerGameTypes() {
    static bool registered = false;
    if (registered)
        return;
    // Set before the registrations run, so a call made from inside one of them would return
    // instead of registering again.
    registered = true;
    engine::registerEngineTypes();
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    // These two classes hand over a reset function here and no type, unlike the classes below.
    registry.addProcessReset(&GlobalConstant::resetStatics);
    registry.addProcessReset(&GlobalThread::resetStatics);
    LevelData::registerType();
    GamePlayManager::registerType();
    UIManager::registerType();
    LoadingProgress::registerType();
    registerRagdollTypes();
    registerPropTypes();
    registerPlayerTypes();
    registerAudioTypes();
    registerAnalyticsTypes();
    registerAdsTypes();
    registerUiTypes();
    registerSelectionTypes();
}

} // namespace game
