#pragma once

#include "desktop/EffectVertex.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class ParticleEffect;
class Host;
} // namespace engine

namespace desktop {

// The live particles of a frame as camera-facing quads, two triangles each, in two lists by how
// they blend: glows added over the scene, and dust laid over it from the farthest to the nearest.
// A particle fades out over its lifetime.
class ParticleBatch {
public:
    /// Starts a frame seen from `eye` with the camera's `right` and `up` axes (world space).
    void begin(glm::vec3 eye, glm::vec3 right, glm::vec3 up);
    /// Adds the live particles of `effect`.
    void add(const engine::ParticleEffect& effect);
    /// Adds the particles of every active effect of `world`.
    void addAll(const engine::Host& world);
    /// Orders the dust from far to near; call once after the last add.
    void finish();

    const std::vector<EffectVertex>& additive() const { return additive_; }
    const std::vector<EffectVertex>& blended() const { return blended_; }

private:
    struct Quad {
        float distance;
        EffectVertex corners[6];
    };

    static void corners(glm::vec3 center, glm::vec3 right, glm::vec3 up, glm::vec4 color, EffectVertex* out);

    glm::vec3 eye_{0.0f}, right_{1.0f, 0.0f, 0.0f}, up_{0.0f, 1.0f, 0.0f};
    std::vector<EffectVertex> additive_, blended_;
    std::vector<Quad> dust_;
};

} // namespace desktop
