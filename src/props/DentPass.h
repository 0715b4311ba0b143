#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace game {

/// Moves every vertex closer to `centre` than `radius` (strictly) by `push` × (1 − distance ÷
/// radius): a linear falloff from the full push at the centre to nothing at the radius. The
/// mesh-dent components share it; it is the one walk over every vertex of a dent.
void dent(std::vector<glm::vec3>& vertices, glm::vec3 centre, float radius, glm::vec3 push);

} // namespace game
