#pragma once

#include "engine/Component.h"

namespace game {

// A hint that goes away with the first press: its own object switches off.
class onboardingnew : public engine::Component {
public:
    void onFrameTick() override;

    static void registerType();
};

} // namespace game
