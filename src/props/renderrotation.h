#pragma once

#include "engine/Component.h"

namespace game {

// Turns its object about its own vertical axis at 100 degrees per second of game time.
class renderrotation : public engine::Component {
public:
    static constexpr float degreesPerSecond = 100.0f;

    void onFrameTick() override;

    static void registerType();
};

} // namespace game
