#pragma once

#include <glm/glm.hpp>

namespace desktop {

// A corner of an unlit, blended triangle of an effect (a particle quad or a line strip), in world
// space. `disc` runs from -1 to 1 across a particle's quad, which draws the round puff inside it;
// 0 everywhere leaves a triangle whole.
struct EffectVertex {
    glm::vec3 position;
    glm::vec4 color;
    glm::vec2 disc{0.0f};
};

} // namespace desktop
