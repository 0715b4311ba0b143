/*
 * Builds the light's orthographic matrix from axis-aligned bounds held as a centre and half-sizes.
 * worldBounds() and enclose() serve to gather a scene's box; lightViewProjection() then views its
 * eight corners from the light and fits the projection around them.
 */
#include "desktop/ShadowFit.h"

#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace desktop {
namespace {

std::array<glm::vec3, 8> cornersOf(const engine::Bounds& bounds) {
    std::array<glm::vec3, 8> corners;
    // The bits of i pick the signs: i = 5 (binary 101) gives +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        corners[static_cast<size_t>(i)] =
            bounds.center +
            bounds.extents * glm::vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
    return corners;
}

} // namespace

glm::mat4 ShadowFit::lightViewProjection(const engine::Bounds& scene, glm::vec3 toLight) {
    toLight = glm::normalize(toLight);
    // Further from the centre than the corners, so they all lie in front of the eye: extents (3,
    // 4, 0) give 5 + 1 = 6.
    const float reach = glm::length(scene.extents) + 1.0f;
    // lookAt breaks down when up is parallel to the view, so a nearly vertical light takes z
    // instead of y.
    const glm::vec3 up =
        std::abs(toLight.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::mat4 view = glm::lookAt(scene.center + toLight * reach, scene.center, up);
    glm::vec3 low(INFINITY), high(-INFINITY);
    for (const glm::vec3& corner : cornersOf(scene)) {
        glm::vec3 seen = glm::vec3(view * glm::vec4(corner, 1.0f));
        low = glm::min(low, seen);
        high = glm::max(high, seen);
    }
    // A flat scene still needs a box of some size; the view looks along -z, so depth runs -high.z to -low.z.
    const glm::vec3 margin(0.01f);
    low -= margin;
    high += margin;
    return glm::ortho(low.x, high.x, low.y, high.y, -high.z, -low.z) * view;
}

engine::Bounds ShadowFit::worldBounds(const engine::Bounds& local, const glm::mat4& model) {
    const glm::vec3 center(model * glm::vec4(local.center, 1.0f));
    glm::vec3 extents(0.0f);
    // Adding the absolute columns keeps a rotated box's corners inside: half-sizes of 1 turned by
    // 45 degrees about z become about 1.41 in x and y.
    for (int axis = 0; axis < 3; ++axis)
        extents += glm::abs(glm::vec3(model[axis])) * local.extents[axis];
    return {center, extents};
}

engine::Bounds ShadowFit::enclose(const engine::Bounds& a, const engine::Bounds& b) {
    const glm::vec3 low = glm::min(a.min(), b.min()), high = glm::max(a.max(), b.max());
    return {(low + high) * 0.5f, (high - low) * 0.5f};
}

} // namespace desktop
