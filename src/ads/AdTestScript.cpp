/*
 * Registers the component under its name, with its level field and show method, and passes show
 * requests to the ad manager when there is one.
 */
#include "ads/AdTestScript.h"

#include "ads/AdsManager_Max.h"
#include "engine/TypeRegistry.h"

namespace game {

void AdTestScript::ShowFirstAd() {
    if (AdsManager_Max* ads = AdsManager_Max::Instance.get())
        ads->ShowInterstitial("placement");
}

void AdTestScript::registerType() {
    engine::TypeRegistry::instance()
        .add<AdTestScript>("AdTestScript")
        .ENGINE_FIELD(currentLevel)
        .method("ShowFirstAd", &AdTestScript::ShowFirstAd);
}

} // namespace game
