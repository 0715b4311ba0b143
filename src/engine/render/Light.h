#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>

namespace engine {

class World;

// A directional light: it shines along its object's +z over the whole scene, in `color` times
// `intensity`, and casts shadows when `shadows` is set. Deactivating its object puts the scene in
// the ambient light alone, as a level with its light off wants.
class Light : public Component {
public:
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    bool shadows = true;

    /// The first active light of the world, depth first from the roots, or nullptr.
    static Light* main(const World& world);

    /// The unit direction from the scene towards the light.
    glm::vec3 toLight() const;
};

} // namespace engine
