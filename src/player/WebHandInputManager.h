#pragma once

#include "engine/Component.h"

namespace game {

// The drag input of the web shooter and the rope. For now only its switch: the level start
// enables it half a second in.
class WebHandInputManager : public engine::Component {
public:
    float MaxDistanceFromCamera = 10.0f;
    bool webController = false;
    bool ropeController = false;

    static void registerType();
};

} // namespace game
