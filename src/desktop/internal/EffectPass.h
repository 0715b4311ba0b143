#pragma once

#include "desktop/EffectVertex.h"
#include "desktop/internal/GlProgram.h"

#include <glm/glm.hpp>
#include <vector>

namespace desktop::internal {

// Unlit blended triangles over the lit scene (particle quads, line strips): hidden by surfaces in
// front of them, never hiding one another, each list in one draw. Also the lines of the physics
// debug view, drawn over everything.
class EffectPass {
public:
    enum class Blend { over, add };

    EffectPass();
    ~EffectPass();
    EffectPass(const EffectPass&) = delete;
    EffectPass& operator=(const EffectPass&) = delete;

    /// Sets the view of the draws that follow.
    void begin(const glm::mat4& viewProjection);
    /// Draws `triangles` blended by `blend`; returns the number of draws.
    int draw(const std::vector<EffectVertex>& triangles, Blend blend);
    /// Draws `lines` (pairs of ends) over everything, so that a collider inside a mesh shows;
    /// returns the number of draws.
    int drawLines(const std::vector<EffectVertex>& lines);
    /// Restores the depth writes and blending the other passes expect.
    void end();

private:
    void upload(const std::vector<EffectVertex>& vertices);

    GlProgram program_;
    unsigned vertexArray_ = 0, buffer_ = 0;
};

} // namespace desktop::internal
