#pragma once

#include "engine/render/Mesh.h"

#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace desktop {

// Whether the shadow map drawn last still shows the surfaces: on a software renderer a frame that
// draws the map takes about a third longer, whatever the map holds, and most frames of a level move
// nothing by as much as a pixel. The map is due again when the light's view changed, a surface came
// or went, or one moved or grew by more than `tolerance` since the map was drawn.
class ShadowStillness {
public:
    /// Metres a surface's bounds may move before the map is due: under a pixel of the portrait view
    /// of a diorama.
    static constexpr float tolerance = 0.004f;

    /// Whether the map kept last still shows surfaces of world bounds `bounds`, seen through
    /// `lightViewProjection`.
    bool stillShows(std::span<const engine::Bounds> bounds, const glm::mat4& lightViewProjection) const;
    /// Keeps what a map was just drawn with.
    void keep(std::span<const engine::Bounds> bounds, const glm::mat4& lightViewProjection);
    /// World to the clip space of the map kept.
    const glm::mat4& lightViewProjection() const { return lightViewProjection_; }

private:
    std::vector<engine::Bounds> bounds_;
    glm::mat4 lightViewProjection_{1.0f};
    bool kept_ = false;
};

} // namespace desktop
