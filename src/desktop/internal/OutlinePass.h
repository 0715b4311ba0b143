#pragma once

#include "desktop/internal/GlProgram.h"

#include <glm/glm.hpp>

namespace desktop::internal {

class SurfaceBatches;

// The outline highlight: a band of `color` around the silhouette of every surface whose outline is
// switched on, seen through whatever stands in front. The surface is first marked in the stencil,
// then drawn swollen along its normals where it is not marked. Needs a stencil buffer.
class OutlinePass {
public:
    static constexpr float width = 0.035f; // metres
    static constexpr glm::vec4 color{1.0f, 0.85f, 0.2f, 1.0f};

    OutlinePass();

    /// Draws the outlines of `surfaces`; returns the number of draws.
    int render(const SurfaceBatches& surfaces, const glm::mat4& viewProjection);

private:
    GlProgram program_;
};

} // namespace desktop::internal
