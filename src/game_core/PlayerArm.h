#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>

namespace game {

// The player's weapon as the hit resolution reaches it: where the aim last met a surface, and
// whether the punch arm is on its way out (a hit that stops the arm clears it, so the arm comes
// back). `PlayerController` is the component the weapon objects carry.
class PlayerArm : public engine::Component {
public:
    glm::vec3 dirtpos{0.0f};
    bool IsScalingUp = true;
};

} // namespace game
