#pragma once

#include <string>
#include <string_view>

namespace engine {
class Host;
class Text;
} // namespace engine

namespace desktop {

class OverlayMesh;
class TextRenderer;

// Fills the overlay with the world's UI in hierarchy order (parents before children, siblings in
// order), in canvas pixels. On each active UiRect it draws, back to front, the Image, then the
// Slider (background, then the fill from the left by its fraction), then the Text centred, in
// capitals where its style asks.
class UiPainter {
public:
    explicit UiPainter(const TextRenderer& text) : text_(text) {}

    /// Adds the shapes of every active widget of `world` to `mesh`.
    void paint(engine::Host& world, OverlayMesh& mesh) const;

private:
    std::string_view shown(const engine::Text& text) const;

    const TextRenderer& text_;
    mutable std::string capitals_; // kept between frames, so drawing allocates once
};

} // namespace desktop
