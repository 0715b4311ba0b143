/*
 * Keeps a shared reference to the first component created and keeps its object alive across scene
 * loads; a later component leaves the reference alone, but its object is kept too.
 */
#include "ads/RewardedAdsController.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"

namespace game {

void RewardedAdsController::onCreated() {
    if (!Instance)
        Instance = this;
    world().keepAcrossSceneLoads(object());
}

void RewardedAdsController::resetStatics() {
    Instance = nullptr;
}

void RewardedAdsController::registerType() {
    engine::TypeRegistry::instance()
        .add<RewardedAdsController>("RewardedAdsController")
        .processReset(&RewardedAdsController::resetStatics);
}

} // namespace game
