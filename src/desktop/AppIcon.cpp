/*
 * Computes a square icon as RGBA bytes from geometric shapes, so it can be made at any size.
 * AppIcon::pixels takes 16 samples in each pixel, sample colours one point by testing it against
 * the shapes from back to front, and the shape functions tell by their sign whether the point is
 * inside. Colours stay premultiplied by alpha until the samples are averaged and are then
 * converted back to straight alpha for the output.
 */
#include "desktop/AppIcon.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <numbers>

namespace desktop {
namespace {

// Shapes as signed distances in icon units (0 to 1 across, y down): negative inside.
float roundedSquare(glm::vec2 p, float margin, float radius) {
    // The half size of the inner square whose outline, pushed out by `radius`, gives the rounded
    // one. For margin 0.03 and radius 0.18 it is 0.29, so the straight edges lie 0.47 from the
    // centre.
    glm::vec2 half(0.5f - margin - radius);
    glm::vec2 q = glm::abs(p - glm::vec2(0.5f)) - half;
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float circle(glm::vec2 p, glm::vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

float stroke(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
    glm::vec2 ab = b - a;
    // Clamping the projection to the segment gives the stroke round ends. The points a and b must
    // differ, or this divides zero by zero.
    float along = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * along)) - halfWidth;
}

float burst(glm::vec2 p, glm::vec2 centre, float inner, float outer, int points) {
    glm::vec2 d = p - centre;
    // The angle is counted in points rather than radians, so whole numbers fall on the tips. With
    // 9 points the tips are 40 degrees apart; at 20 degrees the spike is 1 and the edge is at the
    // inner radius. The result is measured along the ray from the centre, so its sign is exact but
    // its size is not the nearest distance.
    float angle = std::atan2(d.y, d.x) * static_cast<float>(points) / (2.0f * std::numbers::pi_v<float>);
    float spike = std::abs(angle - std::round(angle)) * 2.0f; // 0 on a point, 1 between two
    return glm::length(d) - (outer + (inner - outer) * spike);
}

float ragdoll(glm::vec2 p) {
    const glm::vec2 neck{0.44f, 0.47f}, hip{0.39f, 0.65f}, shoulder{0.43f, 0.51f};
    float body = stroke(p, neck, hip, 0.045f);
    float arms =
        std::min(stroke(p, shoulder, {0.27f, 0.43f}, 0.03f), stroke(p, shoulder, {0.58f, 0.58f}, 0.03f));
    float legs = std::min(stroke(p, hip, {0.29f, 0.79f}, 0.033f), stroke(p, hip, {0.50f, 0.79f}, 0.033f));
    return std::min({body, arms, legs});
}

// Source-over of a straight-alpha colour onto a premultiplied one.
void over(glm::vec4& below, glm::vec3 colour, float alpha) {
    below = glm::vec4(colour * alpha, alpha) + below * (1.0f - alpha);
}

glm::vec4 sample(glm::vec2 p) {
    glm::vec4 pixel(0.0f);
    // Outside the rounded square the pixel stays fully transparent. Inside it, later shapes
    // replace earlier ones: sky, ground, burst, figure and, last, the head over the neck.
    if (roundedSquare(p, 0.03f, 0.18f) > 0.0f)
        return pixel;
    over(pixel, glm::mix(glm::vec3(0.42f, 0.68f, 0.98f), glm::vec3(0.18f, 0.32f, 0.78f), p.y), 1.0f);
    if (p.y > 0.78f)
        over(pixel, {0.30f, 0.72f, 0.36f}, 1.0f);
    if (burst(p, {0.68f, 0.30f}, 0.09f, 0.21f, 9) < 0.0f)
        over(pixel, {1.0f, 0.85f, 0.12f}, 1.0f);
    if (ragdoll(p) < 0.0f)
        over(pixel, {0.93f, 0.30f, 0.22f}, 1.0f);
    if (circle(p, {0.46f, 0.35f}, 0.095f) < 0.0f)
        over(pixel, {0.99f, 0.82f, 0.64f}, 1.0f);
    return pixel;
}

} // namespace

std::vector<unsigned char> AppIcon::pixels(int side) {
    constexpr int samplesAcross = 4; // per pixel and axis, for smooth edges
    // The cast comes first so that the product is computed in size_t and does not overflow int at
    // large sizes.
    std::vector<unsigned char> rgba(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            glm::vec4 sum(0.0f);
            for (int sy = 0; sy < samplesAcross; ++sy)
                for (int sx = 0; sx < samplesAcross; ++sx)
                    sum += sample((glm::vec2(x, y) + (glm::vec2(sx, sy) + 0.5f) / float(samplesAcross)) /
                                  float(side));
            glm::vec4 premultiplied = sum / float(samplesAcross * samplesAcross);
            // Dividing by alpha keeps transparent samples from darkening the edge. With 4 of 16
            // samples inside, alpha is 0.25 and is stored as 64, while the colour is the average
            // of those 4 alone. A fully transparent pixel becomes black instead of dividing by
            // zero.
            glm::vec3 colour =
                premultiplied.a > 0.0f ? glm::vec3(premultiplied) / premultiplied.a : glm::vec3(0.0f);
            unsigned char* out = &rgba[(static_cast<size_t>(y) * side + x) * 4];
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<unsigned char>(std::lround(std::clamp(colour[c], 0.0f, 1.0f) * 255.0f));
            out[3] = static_cast<unsigned char>(std::lround(premultiplied.a * 255.0f));
        }
    return rgba;
}

} // namespace desktop
