#pragma once

#include <glm/glm.hpp>

namespace engine {

// A half-line from `origin` along the unit vector `direction`.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    /// The point `distance` along the ray.
    glm::vec3 at(float distance) const { return origin + direction * distance; }
};

} // namespace engine
