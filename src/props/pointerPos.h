#pragma once

#include "engine/Component.h"

namespace game {

// Marks where a level designer placed the aim pointer; it does nothing while the game runs.
class pointerPos : public engine::Component {
public:
    static void registerType();
};

} // namespace game
