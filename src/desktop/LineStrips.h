#pragma once

#include "desktop/EffectVertex.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class LineRenderer;
class Host;
} // namespace engine

namespace desktop {

// The line renderers of a frame as flat strips turned towards the eye: each segment a quad of the
// line's width across the segment and the direction to the eye.
class LineStrips {
public:
    /// Starts a frame seen from `eye` (world space).
    void begin(glm::vec3 eye);
    /// Adds the strip of `line`; a line of fewer than two points adds nothing.
    void add(const engine::LineRenderer& line);
    /// Adds the strip of every active line renderer of `world`.
    void addAll(const engine::Host& world);

    const std::vector<EffectVertex>& vertices() const { return vertices_; }

private:
    glm::vec3 eye_{0.0f};
    std::vector<EffectVertex> vertices_;
};

} // namespace desktop
