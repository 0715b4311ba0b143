/*
 * Calls registerType on each of the five ad components in turn, so a component added to this group
 * needs its own line.
 */
#include "ads/AdsTypes.h"

#include "ads/AdTestScript.h"
#include "ads/AdsManager_Max.h"
#include "ads/GoogleAdMobController.h"
#include "ads/RewardedAdsController.h"
#include "ads/rectbannershow.h"

namespace game {

void registerAdsTypes() {
    AdsManager_Max::registerType();
    GoogleAdMobController::registerType();
    RewardedAdsController::registerType();
    AdTestScript::registerType();
    rectbannershow::registerType();
}

} // namespace game
