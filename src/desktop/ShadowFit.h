#pragma once

#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

namespace desktop {

// Fits the shadow map of the directional light to the diorama: an orthographic view along the
// light that just holds every surface, so the map's texels are spent on what the camera sees.
class ShadowFit {
public:
    /// World to the light's clip space: `scene` (world bounds) fills x and y from -1 to 1 and
    /// depth grows away from the light; `toLight` points from the scene towards the light.
    static glm::mat4 lightViewProjection(const engine::Bounds& scene, glm::vec3 toLight);
    /// The world bounds of `local` bounds placed by `model`.
    static engine::Bounds worldBounds(const engine::Bounds& local, const glm::mat4& model);
    /// The smallest bounds holding both `a` and `b`.
    static engine::Bounds enclose(const engine::Bounds& a, const engine::Bounds& b);
};

} // namespace desktop
