#pragma once

#include <glm/glm.hpp>

namespace desktop {

// A corner of an unlit, blended triangle of an effect (a particle quad or a line strip), in world space.
struct EffectVertex {
    glm::vec3 position;
    glm::vec4 color;
};

} // namespace desktop
