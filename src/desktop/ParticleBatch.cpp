/*
 * Collects a frame's particles as quads spanned by the camera's axes. Call begin, then the adds,
 * then finish: additive quads are ready at once, but the others wait in dust_ and reach blended_
 * only in finish.
 */
#include "desktop/ParticleBatch.h"

#include "engine/Host.h"
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <iterator>

namespace desktop {

void ParticleBatch::begin(glm::vec3 eye, glm::vec3 right, glm::vec3 up) {
    eye_ = eye;
    right_ = right;
    up_ = up;
    additive_.clear();
    blended_.clear();
    dust_.clear();
}

void ParticleBatch::add(const engine::ParticleEffect& effect) {
    for (const engine::ParticleEffect::Particle& particle : effect.particles()) {
        glm::vec4 color = effect.material.color;
        // Alpha falls in a straight line with age: at 1 of 4 seconds, 75% of the material's alpha
        // is left.
        color.a *= 1.0f - std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
        const glm::vec3 right = right_ * (particle.size * 0.5f), up = up_ * (particle.size * 0.5f);
        if (effect.additive) {
            // Room for six vertices is made first and the pointer taken afterwards, because
            // growing the vector can move its storage.
            additive_.resize(additive_.size() + 6);
            corners(particle.position, right, up, color, &additive_[additive_.size() - 6]);
        } else {
            Quad& quad = dust_.emplace_back();
            quad.distance = glm::length(particle.position - eye_);
            corners(particle.position, right, up, color, quad.corners);
        }
    }
}

void ParticleBatch::addAll(const engine::Host& world) {
    world.forEachRoot([&](engine::SceneObject* root) {
        root->forEachInChildren<engine::ParticleEffect>([&](const engine::ParticleEffect* effect) {
            if (effect->activeAndEnabled())
                add(*effect);
        });
    });
}

void ParticleBatch::finish() {
    // Whole quads are sorted, so the six corners of a particle stay together. The corners are then
    // appended, so a second call in the same frame would add the dust twice.
    std::sort(dust_.begin(), dust_.end(),
              [](const Quad& a, const Quad& b) { return a.distance > b.distance; });
    blended_.reserve(dust_.size() * 6);
    for (const Quad& quad : dust_)
        blended_.insert(blended_.end(), std::begin(quad.corners), std::end(quad.corners));
}

void ParticleBatch::corners(glm::vec3 center, glm::vec3 right, glm::vec3 up, glm::vec4 color,
                            EffectVertex* out) {
    // The corner signs place the vertex and are also stored in it, giving each vertex its place
    // within the quad from -1 to 1.
    const glm::vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (glm::vec2 corner : corners)
        *out++ = {center + right * corner.x + up * corner.y, color, corner};
}

} // namespace desktop
