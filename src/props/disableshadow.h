#pragma once

#include "engine/Component.h"

namespace game {

// Marks a prop whose shadow the level designer switched off; it does nothing while the game runs.
class disableshadow : public engine::Component {
public:
    static void registerType();
};

} // namespace game
