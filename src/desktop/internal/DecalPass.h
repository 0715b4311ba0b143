#pragma once

#include "desktop/internal/GlProgram.h"
#include "desktop/internal/SceneLight.h"

#include <glm/glm.hpp>

namespace engine {
class Host;
class PoseInterpolation;
} // namespace engine

namespace desktop::internal {

class SurfaceBatches;

// Decal projectors drawn onto the surfaces they cover: every surface that reaches into a
// projector's box is drawn again with the decal's material where the surface lies inside the box
// and faces the projector, a round mark fading at its rim, lit as the surface is. Nothing floats:
// outside the box and away from surfaces the decal draws no pixel.
class DecalPass {
public:
    DecalPass();

    /// Draws the decals of `world`, where `drawn` draws their objects, over `surfaces`; returns the
    /// number of draws.
    int render(const engine::Host& world, const engine::PoseInterpolation& drawn,
               const SurfaceBatches& surfaces, const glm::mat4& viewProjection, const SceneLight& light);

private:
    GlProgram program_;
};

} // namespace desktop::internal
