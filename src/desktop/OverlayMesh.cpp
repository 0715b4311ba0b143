/*
 * Breaks every overlay shape into plain triangles appended to one vertex list, so a single draw
 * call can show them all. Rectangles go through addTexturedRect, ellipses through addArc, and the
 * other solid shapes end in addTriangle, which gives all corners the solid texel's coordinates.
 */
#include "desktop/OverlayMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace desktop {
namespace {
constexpr int circleSegments = 40;
}

void OverlayMesh::addTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color) {
    for (glm::vec2 corner : {a, b, c})
        vertices_.push_back({corner, solidUv_, color});
}

void OverlayMesh::addRect(glm::vec2 min, glm::vec2 max, glm::vec4 color) {
    addTexturedRect(min, max, solidUv_, solidUv_, color);
}

void OverlayMesh::addTexturedRect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                                  glm::vec4 color) {
    const OverlayVertex a{min, uvMin, color}, b{{max.x, min.y}, {uvMax.x, uvMin.y}, color},
        c{max, uvMax, color}, d{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
    // Both triangles share the diagonal from a to c and run counter-clockwise when min is below
    // and left of max.
    for (const OverlayVertex& corner : {a, b, c, a, c, d})
        vertices_.push_back(corner);
}

void OverlayMesh::addFan(glm::vec2 centre, std::span<const glm::vec2> outline, glm::vec4 color) {
    // The remainder joins the last corner back to the first, closing the outline.
    for (size_t i = 0; i < outline.size(); ++i)
        addTriangle(centre, outline[i], outline[(i + 1) % outline.size()], color);
}

void OverlayMesh::addEllipse(glm::vec2 centre, glm::vec2 radii, glm::vec4 color) {
    addArc(centre, {0.0f, 0.0f}, radii, 0.0f, 2.0f * std::numbers::pi_v<float>, color);
}

void OverlayMesh::addArc(glm::vec2 centre, glm::vec2 innerRadii, glm::vec2 outerRadii, float from, float to,
                         glm::vec4 color) {
    // The 40 segments are for a full turn, so half a turn gets about 20; a tiny angle still gets
    // 2. The absolute value lets an arc run clockwise.
    const int steps = std::max(2, static_cast<int>(std::ceil(circleSegments * std::abs(to - from) /
                                                             (2.0f * std::numbers::pi_v<float>))));
    for (int step = 0; step < steps; ++step) {
        float a0 = from + (to - from) * static_cast<float>(step) / static_cast<float>(steps);
        float a1 = from + (to - from) * static_cast<float>(step + 1) / static_cast<float>(steps);
        glm::vec2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
        glm::vec2 inner0 = centre + d0 * innerRadii, inner1 = centre + d1 * innerRadii;
        glm::vec2 outer0 = centre + d0 * outerRadii, outer1 = centre + d1 * outerRadii;
        addTriangle(inner0, outer0, outer1, color);
        // With inner radii of zero, as for an ellipse, both inner points are the centre and the
        // second triangle would be empty.
        if (inner0 != inner1)
            addTriangle(inner0, outer1, inner1, color);
    }
}

void OverlayMesh::addLine(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color) {
    glm::vec2 along = b - a;
    float length = glm::length(along);
    // A line without length has no direction, and dividing by its length would give invalid
    // corners.
    if (length <= 0.0f)
        return;
    // The direction turned a quarter left, at half the width: from (0,0) to (10,0) with width 4 it
    // is (0,2), so the stroke spans y from -2 to 2.
    glm::vec2 side = glm::vec2(-along.y, along.x) / length * (width * 0.5f);
    addTriangle(a - side, b - side, b + side, color);
    addTriangle(a - side, b + side, a + side, color);
}

} // namespace desktop
