#pragma once

#include "desktop/internal/GlProgram.h"
#include "desktop/internal/SceneLight.h"

#include <glm/glm.hpp>

namespace desktop::internal {

class ShadowPass;
class SurfaceBatches;

// The lit surfaces: each in its material colour under the directional light, darkened where the
// shadow map says another surface stands between it and the light. The opaque surfaces' depth is
// drawn first, so each pixel is lit once.
class SurfacePass {
public:
    SurfacePass();

    /// Draws `surfaces` through `viewProjection` from `eye`, lit by `light`, shadowed by the map of
    /// `shadows` when the light casts shadows; returns the number of draws.
    int render(const SurfaceBatches& surfaces, const glm::mat4& viewProjection, glm::vec3 eye,
               const ShadowPass& shadows, const SceneLight& light);

private:
    GlProgram depth_;
    GlProgram program_;
};

} // namespace desktop::internal
