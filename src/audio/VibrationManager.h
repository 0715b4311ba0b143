#pragma once

#include "engine/Component.h"

namespace game {

// The vibration manager: a component without fields whose operations are static.
class VibrationManager : public engine::Component {
public:
    static void registerType();
};

} // namespace game
