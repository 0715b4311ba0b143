#include "game_flow/GameTypes.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/firebasecall.h"
#include "audio/SoundToPlay.h"
#include "audio/SoundsManager.h"
#include "audio/VibrationManager.h"
#include "audio/playswordsound.h"
#include "audio/soundscript.h"
#include "engine/EngineTypes.h"
#include "engine/TypeRegistry.h"
#include "game_flow/GamePlayManager.h"
#include "game_flow/GlobalConstant.h"
#include "game_flow/GlobalThread.h"
#include "game_flow/LevelData.h"
#include "game_flow/LoadingProgress.h"
#include "game_flow/UIManager.h"
#include "player/PlayerController.h"
#include "player/WebHandInputManager.h"
#include "ragdoll/characterscript.h"

namespace game {

void registerGameTypes() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    engine::registerEngineTypes();
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    registry.addProcessReset(&GlobalConstant::resetStatics);
    registry.addProcessReset(&GlobalThread::resetStatics);
    characterscript::registerType();
    PlayerController::registerType();
    WebHandInputManager::registerType();
    SoundsManager::registerType();
    SoundToPlay::registerType();
    soundscript::registerType();
    playswordsound::registerType();
    VibrationManager::registerType();
    LevelData::registerType();
    GamePlayManager::registerType();
    UIManager::registerType();
    LoadingProgress::registerType();
    AnalyticsManager::registerType();
    firebasecall::registerType();
}

} // namespace game
