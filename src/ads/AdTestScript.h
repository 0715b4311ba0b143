#pragma once

#include "engine/Component.h"

namespace game {

// A control for trying the interstitial from scene data.
class AdTestScript : public engine::Component {
public:
    int currentLevel = 1;

    /// Asks the ad manager for an interstitial at the placement "placement".
    void ShowFirstAd();

    static void registerType();
};

} // namespace game
