/*
 * Passes a panel's activation and deactivation on to the ad controller as show and hide calls for
 * the rectangle banner; while no controller exists, both do nothing.
 */
#include "ads/rectbannershow.h"

#include "ads/GoogleAdMobController.h"
#include "engine/TypeRegistry.h"

namespace game {

void rectbannershow::onActivated() {
    if (GoogleAdMobController* controller = GoogleAdMobController::Instance.get())
        controller->ShowRectBanner();
}

void rectbannershow::onDeactivated() {
    if (GoogleAdMobController* controller = GoogleAdMobController::Instance.get())
        controller->hideRectBanner();
}

void rectbannershow::registerType() {
    engine::TypeRegistry::instance().add<rectbannershow>("rectbannershow");
}

} // namespace game
