#pragma once

#include "engine/Component.h"
#include "engine/render/Material.h"

#include <glm/glm.hpp>

namespace engine {

// Projects `material` onto whatever surfaces lie inside a box in front of its object: `width`
// along the object's x axis, `height` along y, and `depth` along +z, the projection direction,
// starting at the object's position. The renderer draws the material where scene surfaces cross
// the box.
class DecalProjector : public Component {
public:
    float width = 1.0f;
    float height = 1.0f;
    float depth = 1.0f;
    Material material;

    /// The projection box in the object's local frame, as its lowest and highest corners.
    glm::vec3 boxMin() const { return {-width * 0.5f, -height * 0.5f, 0.0f}; }
    glm::vec3 boxMax() const { return {width * 0.5f, height * 0.5f, depth}; }
    /// Whether the world point `point` lies inside the projection box.
    bool covers(const glm::vec3& point) const;
};

} // namespace engine
