#pragma once

#include "engine/Component.h"
#include "engine/render/Material.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

// A strip of `width` through `points`, in world space or in its object's frame.
class LineRenderer : public Component {
public:
    std::vector<glm::vec3> points;
    float width = 0.05f;
    bool useWorldSpace = true;
    Material material;

    /// Sets point `index`, growing the list when it is that short.
    void setPoint(size_t index, const glm::vec3& point);
    /// Point `index` in world space.
    glm::vec3 worldPoint(size_t index) const;
};

} // namespace engine
