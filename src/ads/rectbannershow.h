#pragma once

#include "engine/Component.h"

namespace game {

// On a menu panel: the medium-rectangle banner shows while the panel is active.
class rectbannershow : public engine::Component {
public:
    void onActivated() override;
    void onDeactivated() override;

    static void registerType();
};

} // namespace game
