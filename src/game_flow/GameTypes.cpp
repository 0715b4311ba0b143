#include "game_flow/GameTypes.h"

#include "ads/AdTestScript.h"
#include "ads/AdsManager_Max.h"
#include "ads/GoogleAdMobController.h"
#include "ads/RewardedAdsController.h"
#include "ads/rectbannershow.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/firebasecall.h"
#include "audio/SoundToPlay.h"
#include "audio/SoundsManager.h"
#include "audio/VibrationManager.h"
#include "audio/playswordsound.h"
#include "audio/soundscript.h"
#include "engine/TypeRegistry.h"
#include "engine/data/EngineTypes.h"
#include "game_flow/GamePlayManager.h"
#include "game_flow/GlobalConstant.h"
#include "game_flow/GlobalThread.h"
#include "game_flow/LevelData.h"
#include "game_flow/LoadingProgress.h"
#include "game_flow/UIManager.h"
#include "player/Bullet.h"
#include "player/GunSprint.h"
#include "player/LineRenderPointFollow.h"
#include "player/LookAtObject.h"
#include "player/PlayerController.h"
#include "player/WebHandInputManager.h"
#include "player/automuzzleoff.h"
#include "player/turnonweb.h"
#include "props/GeneralScript.h"
#include "props/MeshDeformer.h"
#include "props/PropTypes.h"
#include "props/animatorson.h"
#include "props/brickallrb.h"
#include "props/clearchild.h"
#include "props/deformablemesh.h"
#include "props/demomeshdeformer.h"
#include "props/level13.h"
#include "props/meshdeform.h"
#include "props/toiletoff.h"
#include "ragdoll/CollisionDetector.h"
#include "ragdoll/LinkedRagdollsWithHurdles.h"
#include "ragdoll/RagDollData.h"
#include "ragdoll/RagdollStabilizer.h"
#include "ragdoll/RandomEyeVal.h"
#include "ragdoll/TurnOnOtherRagdoll.h"
#include "ragdoll/animatorIl.h"
#include "ragdoll/characterscript.h"
#include "ragdoll/destroyDecal.h"
#include "selection/SelectionTypes.h"
#include "ui/PanelSwitch.h"
#include "ui/Rateus.h"
#include "ui/rmanger.h"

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
    animatorIl::registerType();
    RandomEyeVal::registerType();
    RagDollData::registerType();
    RagdollStabilizer::registerType();
    TurnOnOtherRagdoll::registerType();
    LinkedRagdollsWithHurdles::registerType();
    CollisionDetector::registerType();
    destroyDecal::registerType();
    meshdeform::registerType();
    MeshDeformer::registerType();
    deformablemesh::registerType();
    demomeshdeformer::registerType();
    animatorson::registerType();
    clearchild::registerType();
    level13::registerType();
    brickallrb::registerType();
    toiletoff::registerType();
    GeneralScript::registerType();
    registerPropTypes();
    PlayerController::registerType();
    GunSprint::registerType();
    Bullet::registerType();
    automuzzleoff::registerType();
    WebHandInputManager::registerType();
    LookAtObject::registerType();
    turnonweb::registerType();
    LineRenderPointFollow::registerType();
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
    AdsManager_Max::registerType();
    GoogleAdMobController::registerType();
    RewardedAdsController::registerType();
    AdTestScript::registerType();
    rectbannershow::registerType();
    Rateus::registerType();
    rmanger::registerType();
    PanelSwitch::registerType();
    registerSelectionTypes();
}

} // namespace game
