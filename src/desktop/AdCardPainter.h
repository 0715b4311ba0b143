#pragma once

#include "engine/services/ServiceOverlay.h"
#include "engine/ui/UiRect.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

namespace desktop {

class OverlayMesh;
class TextRenderer;

// Draws what the outside services show over the game, in canvas pixels, above the game's UI: a
// full-screen ad is a card over the whole game area with its format, its placement and a close
// button at the top right of the safe area; the banner a strip along the safe area's bottom; the
// medium rectangle a box in the
// centre; the review dialog a small card with its own close button. Draws nothing when the
// deployment switched ad drawing off.
class AdCardPainter {
public:
    explicit AdCardPainter(const TextRenderer& text) : text_(text) {}

    /// Adds the shapes of every open card to `mesh`, oldest first.
    void paint(const engine::services::ServiceOverlay& overlay, OverlayMesh& mesh) const;

    /// The card whose close button is under `canvasPoint` on a canvas of `canvas` whose part
    /// `safeArea` is clear, if a drawn one is.
    static std::optional<std::uint64_t> closeButtonAt(const engine::services::ServiceOverlay& overlay,
                                                      glm::vec2 canvasPoint, glm::vec2 canvas,
                                                      const engine::UiRect::Rect& safeArea);
    /// Whether a drawn card covers `canvasPoint`, so that a touch there is the card's, not the game's.
    static bool covers(const engine::services::ServiceOverlay& overlay, glm::vec2 canvasPoint,
                       glm::vec2 canvas, const engine::UiRect::Rect& safeArea);

private:
    void paintFullScreen(const engine::services::ServiceOverlay::Card& card, OverlayMesh& mesh) const;
    void paintReview(OverlayMesh& mesh) const;

    const TextRenderer& text_;
};

} // namespace desktop
