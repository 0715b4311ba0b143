#pragma once

#include "desktop/internal/GlProgram.h"

#include <glm/glm.hpp>

namespace engine {
class World;
}

namespace desktop::internal {

// The physics debug view: the colliders, contacts and casts of the last step as coloured lines
// over the scene, not hidden by it, so that a collider inside a mesh shows.
class DebugLinePass {
public:
    DebugLinePass();
    ~DebugLinePass();
    DebugLinePass(const DebugLinePass&) = delete;
    DebugLinePass& operator=(const DebugLinePass&) = delete;

    /// Draws the debug lines `world`'s physics gathered; returns the number of draws.
    int render(engine::World& world, const glm::mat4& viewProjection);

private:
    GlProgram program_;
    unsigned vertexArray_ = 0, buffer_ = 0;
};

} // namespace desktop::internal
