/*
 * Shows one pistol and one shotgun variant on activation, as chosen by two remote flags.
 */
#include "selection/ABTesting_Guns.h"

#include "analytics/firebasecall.h"
#include "engine/TypeRegistry.h"

namespace game {

// The flags are independent: a true pistol flag with a false shotgun flag shows RedPistol and
// BlueShotGun.
void ABTesting_Guns::onActivated() {
    (firebasecall::pistol_color_test ? RedPistol : BluePistol).show();
    (firebasecall::shotgun_color_test ? WoodenShotGun : BlueShotGun).show();
}

void ABTesting_Guns::registerType() {
    engine::TypeRegistry::instance()
        .add<ABTesting_Guns>("ABTesting_Guns")
        .ENGINE_FIELD(RedPistol)
        .ENGINE_FIELD(BluePistol)
        .ENGINE_FIELD(WoodenShotGun)
        .ENGINE_FIELD(BlueShotGun);
}

} // namespace game
