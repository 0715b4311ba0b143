#pragma once

#include <glm/glm.hpp>

namespace desktop::internal {

// The directional light of a frame as the passes use it; without a light in the scene, a colour of
// black leaves the surfaces in the ambient light alone.
struct SceneLight {
    glm::vec3 toLight{0.0f, 1.0f, 0.0f};
    glm::vec3 color{0.0f};
    bool shadows = false;
    glm::mat4 viewProjection{1.0f}; // world to the shadow map's clip space
};

} // namespace desktop::internal
