#pragma once

#include "desktop/ShadowStillness.h"
#include "desktop/internal/GlProgram.h"

#include <glm/glm.hpp>
#include <vector>

namespace desktop::internal {

class SurfaceBatches;

// The shadow map of the directional light: the depth of every surface as the light sees it,
// which the surface shader compares against to darken what lies behind another surface. It is
// drawn again only when the surfaces or the light's view moved (ShadowStillness).
class ShadowPass {
public:
    static constexpr int mapSize = 1024;

    ShadowPass();
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    /// Draws the depth of `surfaces` seen through `lightViewProjection`, unless the map still shows
    /// them; returns the number of draws. Leaves the window's framebuffer bound, with the viewport
    /// for the caller to set again.
    int render(const SurfaceBatches& surfaces, const glm::mat4& lightViewProjection);
    /// World to the clip space of the map as it was drawn.
    const glm::mat4& mapViewProjection() const { return stillness_.lightViewProjection(); }
    /// How many times the map has been drawn.
    long drawnMaps() const { return drawnMaps_; }
    /// Binds the map as a depth-comparing texture to texture unit `unit`.
    void bindMap(int unit) const;

private:
    GlProgram program_;
    unsigned framebuffer_ = 0, depth_ = 0;
    ShadowStillness stillness_;
    std::vector<engine::Bounds> bounds_; // of this frame's surfaces, kept for its memory
    long drawnMaps_ = 0;
};

} // namespace desktop::internal
