#pragma once

#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

namespace engine {
class DecalProjector;
}

namespace desktop {

// The projection box of a decal projector as the decal pass uses it: which surfaces it may touch,
// and where a world point falls in it. Box coordinates run from 0 to 1 across the width (x) and
// height (y), and from 0 at the projector to 1 at the far end of its depth (z).
class DecalBox {
public:
    /// The box of `projector`, moved by `drawnMove` (world space) as its object is drawn.
    explicit DecalBox(const engine::DecalProjector& projector, const glm::mat4& drawnMove = glm::mat4(1.0f));

    /// World to box coordinates.
    const glm::mat4& worldToBox() const { return worldToBox_; }
    /// The box coordinates of world point `point`.
    glm::vec3 boxCoordinates(glm::vec3 point) const;
    /// Whether `point` lies in the box.
    bool contains(glm::vec3 point) const;
    /// The world direction the decal is projected along.
    glm::vec3 direction() const { return direction_; }
    /// The box's world bounds.
    const engine::Bounds& bounds() const { return bounds_; }
    /// Whether world bounds `surface` reach into the box's bounds.
    bool mayTouch(const engine::Bounds& surface) const;

private:
    glm::mat4 worldToBox_;
    glm::vec3 direction_;
    engine::Bounds bounds_;
};

} // namespace desktop
