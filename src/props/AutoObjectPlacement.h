#pragma once

#include "engine/Component.h"

namespace game {

// Marks objects a level designer laid out with a placement helper; it does nothing while the game runs.
class AutoObjectPlacement : public engine::Component {
public:
    static void registerType();
};

} // namespace game
