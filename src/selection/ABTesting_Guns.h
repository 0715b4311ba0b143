#pragma once

#include "engine/Component.h"
#include "selection/GeneralGun.h"

namespace game {

// The remote colour variants of the pistol and the shotgun: on activation it shows the variant
// each remote flag picks and hides nothing.
class ABTesting_Guns : public engine::Component {
public:
    GeneralGun RedPistol;
    GeneralGun BluePistol;
    GeneralGun WoodenShotGun;
    GeneralGun BlueShotGun;

    void onActivated() override;

    static void registerType();
};

} // namespace game
