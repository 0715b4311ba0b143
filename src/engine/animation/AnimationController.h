#pragma once

#include "engine/Component.h"

#include <string>

namespace engine {

// Drives an object's animation from a controller asset. For now it holds the asset and the state
// playing; levels swap the asset between character variants.
class AnimationController : public Component {
public:
    std::string controller; // the controller asset
    std::string state;      // the state playing now
};

} // namespace engine
