#pragma once

#include "desktop/internal/GlProgram.h"

#include <glm/glm.hpp>

namespace desktop::internal {

class SurfaceBatches;

// The shadow map of the directional light: the depth of every surface as the light sees it,
// which the surface shader compares against to darken what lies behind another surface.
class ShadowPass {
public:
    static constexpr int mapSize = 1024;

    ShadowPass();
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    /// Draws the depth of `surfaces` seen through `lightViewProjection`; returns the number of draws.
    /// Leaves the window's framebuffer bound, with the viewport for the caller to set again.
    int render(const SurfaceBatches& surfaces, const glm::mat4& lightViewProjection);
    /// Binds the map as a depth-comparing texture to texture unit `unit`.
    void bindMap(int unit) const;

private:
    GlProgram program_;
    unsigned framebuffer_ = 0, depth_ = 0;
};

} // namespace desktop::internal
