#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>

namespace engine {

// A perspective view from its object's pose, looking along the object's +z axis.
class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearPlane = 0.1f;
    float farPlane = 500.0f;
    glm::vec4 background{0.45f, 0.7f, 0.95f, 1.0f};
};

} // namespace engine
