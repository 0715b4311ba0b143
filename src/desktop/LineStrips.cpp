/*
 * Turns line renderers into world-space triangles, six vertices per segment, that face the eye
 * given to begin. Call begin before a frame's adds, since it both sets the eye and drops the
 * previous frame's vertices. Neighbouring segments are separate quads with no joint between them.
 */
#include "desktop/LineStrips.h"

#include "engine/Host.h"
#include "engine/render/LineRenderer.h"

namespace desktop {
namespace {

// Half the width across the segment from `from` to `to`, square to it and to the eye's direction.
glm::vec3 sideOf(glm::vec3 from, glm::vec3 to, glm::vec3 eye, float width) {
    const glm::vec3 along = to - from, toEye = eye - (from + to) * 0.5f;
    glm::vec3 side = glm::cross(along, toEye);
    // A segment pointing straight at the eye has no cross product to normalise, so the side is
    // taken square to the vertical instead.
    if (glm::dot(side, side) < 1e-12f)
        side = glm::cross(along, glm::vec3(0.0f, 1.0f, 0.0f));
    // A vertical segment in line with the eye fails that too, and the x axis stands in.
    if (glm::dot(side, side) < 1e-12f)
        side = glm::vec3(1.0f, 0.0f, 0.0f);
    return glm::normalize(side) * (width * 0.5f);
}

} // namespace

void LineStrips::begin(glm::vec3 eye) {
    eye_ = eye;
    vertices_.clear();
}

void LineStrips::add(const engine::LineRenderer& line) {
    const glm::vec4 color = line.material.color;
    for (size_t i = 1; i < line.points.size(); ++i) {
        const glm::vec3 from = line.worldPoint(i - 1), to = line.worldPoint(i);
        // Equal points have no direction and would give a quad without area.
        if (from == to)
            continue;
        const glm::vec3 side = sideOf(from, to, eye_, line.width);
        const glm::vec3 a = from - side, b = from + side, c = to + side, d = to - side;
        for (glm::vec3 corner : {a, b, c, a, c, d})
            vertices_.push_back({corner, color});
    }
}

void LineStrips::addAll(const engine::Host& world) {
    world.forEachRoot([&](engine::SceneObject* root) {
        root->forEachInChildren<engine::LineRenderer>([&](const engine::LineRenderer* line) {
            if (line->activeAndEnabled())
                add(*line);
        });
    });
}

} // namespace desktop
