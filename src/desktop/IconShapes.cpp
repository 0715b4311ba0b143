/*
 * Draws named icons as triangles, discs, arcs and lines in a unit square. add() looks the name up
 * in a constant table, builds a Frame that maps unit coordinates into the target rectangle, and
 * hands a Pen holding mesh, frame and colour to the icon's draw function. The draw functions keep
 * no state and speak only in unit coordinates with v upwards, so size, place and turn are settled
 * in the Frame. A new icon needs a draw function and a row in the table.
 */
#include "desktop/IconShapes.h"

#include "desktop/OverlayMesh.h"

#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace desktop {
namespace {

constexpr float pi = std::numbers::pi_v<float>;

// Maps unit coordinates (0..1 across, 0..1 up, optionally turned about the centre) into the target.
struct Frame {
    glm::vec2 origin;
    glm::vec2 size;
    float turn = 0.0f; // radians, counter-clockwise

    // The turn comes before the scaling, so a turned shape keeps its proportions only in a square
    // frame. With a turn of pi/2 the point (0.5, 0.95) goes to (0.05, 0.5), from the top to the
    // left.
    glm::vec2 at(float u, float v) const {
        glm::vec2 local(u - 0.5f, v - 0.5f);
        glm::vec2 turned(local.x * std::cos(turn) - local.y * std::sin(turn),
                         local.x * std::sin(turn) + local.y * std::cos(turn));
        return origin + (turned + 0.5f) * size;
    }
    // The shorter side, so that a stroke's thickness does not depend on its direction in a long
    // rectangle.
    float scale() const { return std::min(size.x, size.y); }
};

struct Pen {
    // The most outline points a polygon or star may have; at() throws beyond it. A star needs two
    // per tip, so six tips are the limit.
    static constexpr size_t maxCorners = 12;
    OverlayMesh& mesh;
    Frame frame;
    glm::vec4 color;

    void rect(float u0, float v0, float u1, float v1) const {
        mesh.addTriangle(frame.at(u0, v0), frame.at(u1, v0), frame.at(u1, v1), color);
        mesh.addTriangle(frame.at(u0, v0), frame.at(u1, v1), frame.at(u0, v1), color);
    }
    // Icons are drawn every frame, so outlines live on the stack.
    void polygon(std::initializer_list<glm::vec2> corners) const {
        std::array<glm::vec2, maxCorners> mapped{};
        glm::vec2 centre(0.0f);
        size_t count = 0;
        for (glm::vec2 corner : corners) {
            mapped.at(count) = frame.at(corner.x, corner.y);
            centre += mapped[count++];
        }
        // The fan spreads from the mean of the corners, so the whole outline must be visible from
        // that point, as it is in any convex shape. The division needs at least one corner.
        mesh.addFan(centre / static_cast<float>(count), std::span(mapped.data(), count), color);
    }
    // A star of `points` tips at `outer` and notches at `inner`, the first tip at `start`.
    void star(int points, float outer, float inner, float start) const {
        std::array<glm::vec2, maxCorners> outline{};
        const size_t count = static_cast<size_t>(2 * points);
        for (size_t point = 0; point < count; ++point) {
            // Tips and notches alternate at even steps: with five points each step is pi/5, or 36
            // degrees, and ten steps close the star.
            float angle = start + pi * static_cast<float>(point) / static_cast<float>(points);
            float radius = point % 2 == 0 ? outer : inner;
            outline.at(point) = frame.at(0.5f + radius * std::cos(angle), 0.5f + radius * std::sin(angle));
        }
        mesh.addFan(frame.at(0.5f, 0.5f), std::span(outline.data(), count), color);
    }
    // The radius scales with each side separately, so 0.5 about the centre touches all four edges
    // and becomes an ellipse in a long rectangle.
    void disc(float u, float v, float radius) const {
        mesh.addEllipse(frame.at(u, v), frame.size * radius, color);
    }
    void arc(float u, float v, float inner, float outer, float from, float to) const {
        // The centre is turned by the frame, but the angles are not, so the turn is added to them
        // here.
        mesh.addArc(frame.at(u, v), frame.size * inner, frame.size * outer, from + frame.turn,
                    to + frame.turn, color);
    }
    void line(float u0, float v0, float u1, float v1, float width) const {
        mesh.addLine(frame.at(u0, v0), frame.at(u1, v1), width * frame.scale(), color);
    }
};

void circle(const Pen& pen) {
    pen.disc(0.5f, 0.5f, 0.5f);
}

void ring(const Pen& pen) {
    pen.arc(0.5f, 0.5f, 0.36f, 0.5f, 0.0f, 2.0f * pi);
}

void rounded(const Pen& pen) {
    const Frame& frame = pen.frame;
    // In a 200 by 100 rectangle the radius is 20 pixels, which is 0.1 of the width and 0.2 of the
    // height.
    glm::vec2 radius =
        glm::vec2(0.2f * frame.scale()) / frame.size; // round corners stay round in a long rectangle
    // These three rectangles meet edge to edge and leave only the four corner squares, which the
    // arcs below round off.
    pen.rect(radius.x, 0.0f, 1.0f - radius.x, 1.0f);
    pen.rect(0.0f, radius.y, radius.x, 1.0f - radius.y);
    pen.rect(1.0f - radius.x, radius.y, 1.0f, 1.0f - radius.y);
    const std::array<glm::vec2, 4> corners{{{radius.x, radius.y},
                                            {1 - radius.x, radius.y},
                                            {1 - radius.x, 1 - radius.y},
                                            {radius.x, 1 - radius.y}}};
    // Corners run counter-clockwise from the bottom left, whose quarter spans pi to 3pi/2, and
    // each next one starts where the last ended. An inner radius of zero makes a filled wedge. The
    // frame's turn is not applied to these angles, so this icon relies on a turn of zero in the
    // table.
    for (int corner = 0; corner < 4; ++corner)
        pen.mesh.addArc(frame.at(corners[corner].x, corners[corner].y), {0.0f, 0.0f}, radius * frame.size,
                        pi + pi / 2.0f * static_cast<float>(corner),
                        pi + pi / 2.0f * static_cast<float>(corner + 1), pen.color);
}

// Drawn pointing up; the table turns this one shape for the other directions.
void arrow(const Pen& pen) {
    pen.rect(0.38f, 0.05f, 0.62f, 0.55f);
    pen.polygon({{0.1f, 0.5f}, {0.9f, 0.5f}, {0.5f, 0.95f}});
}

void star(const Pen& pen) {
    pen.star(5, 0.5f, 0.2f, pi / 2.0f);
}

// A hand pointing up with its index finger, as a tutorial hint shows it.
void hand(const Pen& pen) {
    pen.rect(0.38f, 0.55f, 0.52f, 0.88f);
    pen.disc(0.45f, 0.88f, 0.07f);
    pen.polygon({{0.25f, 0.05f}, {0.75f, 0.05f}, {0.8f, 0.55f}, {0.25f, 0.55f}});
    for (float knuckle : {0.59f, 0.71f})
        pen.disc(knuckle, 0.55f, 0.065f);
    pen.line(0.28f, 0.42f, 0.12f, 0.6f, 0.12f);
}

void heart(const Pen& pen) {
    pen.disc(0.3f, 0.65f, 0.22f);
    pen.disc(0.7f, 0.65f, 0.22f);
    // The triangle's top edge runs through the lower part of both discs, so the three pieces join
    // without a gap.
    pen.polygon({{0.1f, 0.58f}, {0.9f, 0.58f}, {0.5f, 0.08f}});
}

void check(const Pen& pen) {
    pen.line(0.1f, 0.5f, 0.4f, 0.2f, 0.16f);
    // Starts a little before the first stroke's end, so that the two overlap at the elbow.
    pen.line(0.35f, 0.15f, 0.92f, 0.85f, 0.16f);
}

void cross(const Pen& pen) {
    pen.line(0.15f, 0.15f, 0.85f, 0.85f, 0.16f);
    pen.line(0.15f, 0.85f, 0.85f, 0.15f, 0.16f);
}

void lock(const Pen& pen) {
    pen.rect(0.18f, 0.05f, 0.82f, 0.55f);
    // The upper half of a ring, with both ends resting on the body's top edge at 0.55.
    pen.arc(0.5f, 0.55f, 0.18f, 0.28f, 0.0f, pi);
}

void play(const Pen& pen) {
    pen.polygon({{0.2f, 0.1f}, {0.9f, 0.5f}, {0.2f, 0.9f}});
}

void pause(const Pen& pen) {
    pen.rect(0.2f, 0.1f, 0.42f, 0.9f);
    pen.rect(0.58f, 0.1f, 0.8f, 0.9f);
}

void speaker(const Pen& pen) {
    pen.rect(0.08f, 0.35f, 0.3f, 0.65f);
    pen.polygon({{0.28f, 0.35f}, {0.55f, 0.1f}, {0.55f, 0.9f}, {0.28f, 0.65f}});
    // Both waves share a centre on the cone's wide edge and span 45 degrees either side of
    // straight right.
    pen.arc(0.55f, 0.5f, 0.16f, 0.22f, -pi / 4.0f, pi / 4.0f);
    pen.arc(0.55f, 0.5f, 0.3f, 0.36f, -pi / 4.0f, pi / 4.0f);
}

void gear(const Pen& pen) {
    for (int tooth = 0; tooth < 8; ++tooth) {
        float angle = pi * static_cast<float>(tooth) / 4.0f;
        glm::vec2 out(std::cos(angle), std::sin(angle));
        // Teeth start at 0.3, inside the rim's outer radius of 0.38, so no gap shows between them
        // and the wheel.
        pen.line(0.5f + 0.3f * out.x, 0.5f + 0.3f * out.y, 0.5f + 0.48f * out.x, 0.5f + 0.48f * out.y, 0.16f);
    }
    pen.arc(0.5f, 0.5f, 0.16f, 0.38f, 0.0f, 2.0f * pi);
}

void gun(const Pen& pen) {
    pen.rect(0.08f, 0.55f, 0.92f, 0.75f);
    pen.polygon({{0.52f, 0.58f}, {0.78f, 0.58f}, {0.7f, 0.2f}, {0.48f, 0.2f}});
    pen.rect(0.84f, 0.75f, 0.9f, 0.82f);
}

// The weapon icons point right, muzzle or tip at the right edge.
void pistol(const Pen& pen) {
    pen.rect(0.15f, 0.55f, 0.85f, 0.75f);
    pen.polygon({{0.18f, 0.58f}, {0.42f, 0.58f}, {0.36f, 0.15f}, {0.12f, 0.15f}});
    // Angles from pi to 2pi give the lower half of a ring, which hangs from the barrel's underside
    // at 0.55.
    pen.arc(0.48f, 0.55f, 0.06f, 0.1f, pi, 2.0f * pi);
}

void shotgun(const Pen& pen) {
    pen.rect(0.3f, 0.56f, 0.98f, 0.64f);
    pen.rect(0.22f, 0.5f, 0.55f, 0.64f);
    pen.polygon({{0.02f, 0.4f}, {0.24f, 0.5f}, {0.24f, 0.64f}, {0.02f, 0.6f}});
    pen.rect(0.6f, 0.48f, 0.82f, 0.56f);
}

void ak47(const Pen& pen) {
    pen.rect(0.25f, 0.5f, 0.7f, 0.64f);
    pen.rect(0.7f, 0.57f, 0.98f, 0.61f);
    // Slants to the right as it goes down, while the matching piece of m416 is upright, which
    // helps to tell the two apart.
    pen.polygon({{0.47f, 0.5f}, {0.57f, 0.5f}, {0.64f, 0.22f}, {0.54f, 0.19f}});
    pen.polygon({{0.02f, 0.4f}, {0.25f, 0.5f}, {0.25f, 0.62f}, {0.02f, 0.56f}});
    pen.polygon({{0.32f, 0.5f}, {0.4f, 0.5f}, {0.36f, 0.32f}, {0.28f, 0.32f}});
}

void m416(const Pen& pen) {
    pen.rect(0.25f, 0.5f, 0.72f, 0.66f);
    pen.rect(0.72f, 0.56f, 0.98f, 0.6f);
    pen.rect(0.48f, 0.24f, 0.56f, 0.5f);
    pen.rect(0.04f, 0.48f, 0.25f, 0.62f);
    pen.rect(0.3f, 0.66f, 0.62f, 0.71f);
    pen.polygon({{0.32f, 0.5f}, {0.4f, 0.5f}, {0.37f, 0.3f}, {0.29f, 0.3f}});
}

void cannon(const Pen& pen) {
    pen.line(0.28f, 0.42f, 0.9f, 0.72f, 0.26f);
    pen.disc(0.36f, 0.28f, 0.2f);
    pen.disc(0.9f, 0.72f, 0.1f);
}

void bow(const Pen& pen) {
    pen.arc(0.3f, 0.5f, 0.4f, 0.48f, -pi / 2.0f, pi / 2.0f);
    // The ends at 0.04 and 0.96 fall within the arc's thickness, which covers 0.02 to 0.1 at the
    // bottom and 0.9 to 0.98 at the top.
    pen.line(0.3f, 0.04f, 0.3f, 0.96f, 0.03f);
    pen.line(0.08f, 0.5f, 0.84f, 0.5f, 0.05f);
    pen.polygon({{0.8f, 0.42f}, {0.98f, 0.5f}, {0.8f, 0.58f}});
}

void slingshot(const Pen& pen) {
    pen.line(0.5f, 0.04f, 0.5f, 0.48f, 0.14f);
    pen.line(0.5f, 0.45f, 0.24f, 0.9f, 0.12f);
    pen.line(0.5f, 0.45f, 0.76f, 0.9f, 0.12f);
    pen.line(0.24f, 0.84f, 0.5f, 0.66f, 0.04f);
    pen.line(0.5f, 0.66f, 0.76f, 0.84f, 0.04f);
    pen.disc(0.5f, 0.66f, 0.07f);
}

void shuriken(const Pen& pen) {
    pen.star(4, 0.5f, 0.13f, 0.0f);
}

void web(const Pen& pen) {
    for (int spoke = 0; spoke < 8; ++spoke) {
        // The extra pi/8 keeps every spoke off the horizontal and the vertical.
        float angle = pi / 4.0f * static_cast<float>(spoke) + pi / 8.0f;
        pen.line(0.5f, 0.5f, 0.5f + 0.48f * std::cos(angle), 0.5f + 0.48f * std::sin(angle), 0.05f);
    }
    for (float radius : {0.16f, 0.3f, 0.44f})
        pen.arc(0.5f, 0.5f, radius - 0.025f, radius, 0.0f, 2.0f * pi);
}

void knife(const Pen& pen) {
    pen.polygon({{0.04f, 0.58f}, {0.6f, 0.44f}, {0.6f, 0.64f}});
    pen.rect(0.58f, 0.36f, 0.65f, 0.72f);
    pen.rect(0.65f, 0.45f, 0.96f, 0.62f);
}

void rope(const Pen& pen) {
    // Each coil is 0.06 thick with a gap of 0.06 to the next: 0.08 to 0.14, 0.2 to 0.26, 0.32 to
    // 0.38. The loose end starts at 0.83, the outer coil's right edge (0.45 + 0.38).
    for (float radius : {0.14f, 0.26f, 0.38f})
        pen.arc(0.45f, 0.55f, radius - 0.06f, radius, 0.0f, 2.0f * pi);
    pen.line(0.83f, 0.55f, 0.9f, 0.05f, 0.07f);
}

// A phone shaking: its body with two marks on either side.
void vibration(const Pen& pen) {
    pen.rect(0.34f, 0.12f, 0.66f, 0.88f);
    for (float u : {0.12f, 0.22f, 0.78f, 0.88f})
        pen.line(u, 0.35f, u, 0.65f, 0.06f);
}

void shield(const Pen& pen) {
    pen.polygon({{0.16f, 0.82f}, {0.5f, 0.95f}, {0.84f, 0.82f}, {0.78f, 0.4f}, {0.5f, 0.05f}, {0.22f, 0.4f}});
}

// `turn` is in radians, counter-clockwise. `fillsRect` stretches the icon over the whole target;
// without it the icon gets a centred square, which a turned icon needs to keep its shape.
struct Icon {
    std::string_view name;
    void (*draw)(const Pen&);
    float turn;
    bool fillsRect;
};

constexpr std::array icons{
    Icon{"circle", circle, 0.0f, true},
    Icon{"ring", ring, 0.0f, true},
    Icon{"rounded", rounded, 0.0f, true},
    Icon{"arrow", arrow, 0.0f, false},
    Icon{"arrowdown", arrow, pi, false},
    Icon{"arrowleft", arrow, pi / 2.0f, false},
    Icon{"arrowright", arrow, -pi / 2.0f, false},
    Icon{"star", star, 0.0f, false},
    Icon{"hand", hand, 0.0f, false},
    Icon{"heart", heart, 0.0f, false},
    Icon{"check", check, 0.0f, false},
    Icon{"cross", cross, 0.0f, false},
    Icon{"lock", lock, 0.0f, false},
    Icon{"play", play, 0.0f, false},
    Icon{"pause", pause, 0.0f, false},
    Icon{"speaker", speaker, 0.0f, false},
    Icon{"gear", gear, 0.0f, false},
    Icon{"gun", gun, 0.0f, false},
    Icon{"pistol", pistol, 0.0f, false},
    Icon{"shotgun", shotgun, 0.0f, false},
    Icon{"ak47", ak47, 0.0f, false},
    Icon{"m416", m416, 0.0f, false},
    Icon{"cannon", cannon, 0.0f, false},
    Icon{"bow", bow, 0.0f, false},
    Icon{"slingshot", slingshot, 0.0f, false},
    Icon{"shuriken", shuriken, 0.0f, false},
    Icon{"web", web, 0.0f, false},
    Icon{"knife", knife, 0.0f, false},
    Icon{"rope", rope, 0.0f, false},
    Icon{"vibration", vibration, 0.0f, false},
    Icon{"shield", shield, 0.0f, false},
};

// Names match exactly, case included. The result points into the constant table, so it stays
// valid; null means there is no such icon.
const Icon* findIcon(std::string_view name) {
    for (const Icon& icon : icons)
        if (icon.name == name)
            return &icon;
    return nullptr;
}

} // namespace

void IconShapes::add(OverlayMesh& mesh, std::string_view name, glm::vec2 min, glm::vec2 max,
                     glm::vec4 color) {
    const Icon* icon = findIcon(name);
    if (!icon) {
        mesh.addRect(min, max, color);
        return;
    }
    glm::vec2 size = max - min;
    Frame frame{min, size, icon->turn};
    if (!icon->fillsRect) {
        // A 200 by 100 target at (0, 0) gives a side of 100 and an origin of (50, 0).
        float side = std::min(size.x, size.y);
        frame.origin = min + (size - side) * 0.5f;
        frame.size = glm::vec2(side);
    }
    icon->draw(Pen{mesh, frame, color});
}

bool IconShapes::knows(std::string_view name) {
    return findIcon(name) != nullptr;
}

} // namespace desktop
