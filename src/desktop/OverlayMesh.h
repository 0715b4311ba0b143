#pragma once

#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace desktop {

/// Opaque white, the overlays' text colour.
inline constexpr glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};

struct OverlayVertex {
    glm::vec2 position; // canvas pixels, origin bottom left
    glm::vec2 uv;
    glm::vec4 color;
};

// The triangles of the UI overlay, drawn in the order they were added so later shapes cover
// earlier ones. Every shape samples one texture: glyphs their place in the font atlas, solid
// shapes its white texel.
class OverlayMesh {
public:
    /// A mesh whose solid shapes sample the texture at `solidUv`.
    explicit OverlayMesh(glm::vec2 solidUv = {0.0f, 0.0f}) : solidUv_(solidUv) {}

    /// One solid triangle.
    void addTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color);
    /// A solid axis-aligned rectangle.
    void addRect(glm::vec2 min, glm::vec2 max, glm::vec4 color);
    /// A rectangle showing the texture between `uvMin` and `uvMax`.
    void addTexturedRect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color);
    /// A solid polygon that every corner can see `centre` from (convex shapes, stars).
    void addFan(glm::vec2 centre, std::span<const glm::vec2> outline, glm::vec4 color);
    /// A solid ellipse.
    void addEllipse(glm::vec2 centre, glm::vec2 radii, glm::vec4 color);
    /// A band between two radii from angle `from` to `to` (radians, counter-clockwise from +x).
    void addArc(glm::vec2 centre, glm::vec2 innerRadii, glm::vec2 outerRadii, float from, float to,
                glm::vec4 color);
    /// A straight stroke of `width` from `a` to `b`.
    void addLine(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color);

    /// The canvas the shapes are placed on (`engine::UiRect::canvasFor` the screen).
    glm::vec2 canvas() const { return canvas_; }
    /// The part of the canvas clear of the screen's notch, rounded corners and home bar.
    const engine::UiRect::Rect& safeArea() const { return safeArea_; }
    /// Forgets the triangles, keeping the storage, and places the next ones on `canvas`, whose part
    /// `safeArea` is clear.
    void restart(glm::vec2 canvas, const engine::UiRect::Rect& safeArea) {
        clear();
        canvas_ = canvas;
        safeArea_ = safeArea;
    }

    /// The triangles' corners, three per triangle, in drawing order.
    const std::vector<OverlayVertex>& vertices() const { return vertices_; }
    /// Forgets the triangles, keeping the storage.
    void clear() { vertices_.clear(); }

private:
    std::vector<OverlayVertex> vertices_;
    glm::vec2 solidUv_;
    glm::vec2 canvas_{1080.0f, 1920.0f};
    engine::UiRect::Rect safeArea_{{0.0f, 0.0f}, canvas_};
};

} // namespace desktop
