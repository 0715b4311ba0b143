#pragma once

#include "engine/Component.h"

namespace game {

// Sits on a muzzle flash: each time the flash is switched on, it switches itself off again a
// moment later.
class automuzzleoff : public engine::Component {
public:
    static constexpr float flashSeconds = 0.04f;

    void onActivated() override;
    /// Switches the flash off.
    void delay();

    static void registerType();
};

} // namespace game
