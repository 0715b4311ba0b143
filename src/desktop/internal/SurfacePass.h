#pragma once

#include "desktop/internal/GlProgram.h"

#include <glm/glm.hpp>

namespace desktop::internal {

class ShadowPass;
class SurfaceBatches;

// The lit surfaces: each in its material colour under the directional light, darkened where the
// shadow map says another surface stands between it and the light.
class SurfacePass {
public:
    SurfacePass();

    /// Draws `surfaces` through `viewProjection`, lit from `toLight`, shadowed by `shadows` as the
    /// light sees through `lightViewProjection`; returns the number of draws.
    int render(const SurfaceBatches& surfaces, const glm::mat4& viewProjection, const ShadowPass& shadows,
               const glm::mat4& lightViewProjection, glm::vec3 toLight);

private:
    GlProgram program_;
};

} // namespace desktop::internal
