#pragma once

#include <cmath>
#include <glm/glm.hpp>
#include <vector>

namespace game {

/// Moves every vertex closer to `centre` than `radius` (strictly) by `push` × (1 − distance ÷
/// radius): a linear falloff from the full push at the centre to nothing at the radius. The
/// mesh-dent components all share it; it is the one loop over every vertex of a dent.
inline void dent(std::vector<glm::vec3>& vertices, glm::vec3 centre, float radius, glm::vec3 push) {
    const float radiusSquared = radius * radius;
    for (glm::vec3& vertex : vertices) {
        glm::vec3 offset = vertex - centre;
        float distanceSquared = glm::dot(offset, offset);
        if (distanceSquared < radiusSquared)
            vertex += push * (1.0f - std::sqrt(distanceSquared) / radius);
    }
}

} // namespace game
