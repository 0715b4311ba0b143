#pragma once

#include "engine/Component.h"
#include "engine/Input.h"

#include <glm/glm.hpp>

namespace engine {

// The screen rectangle of a user-interface element: a size placed at an anchor of its parent's
// rectangle (or of the screen), shifted by an anchored position and by its object's local
// position. Units are canvas pixels: the canvas is 1080 wide and at least 1920 high, as high as the
// screen's shape asks, so a phone taller than 9:16 gets more canvas above and below. A rectangle
// that grows with the canvas (a panel over the whole screen) covers the screen to its edges; any
// other is placed within the screen's safe area, so corner buttons and labels stay clear of a
// notch, rounded corners and a home bar.
class UiRect : public Component {
public:
    /// The canvas the user interface is laid out for, and the whole canvas on a 9:16 screen.
    static constexpr glm::vec2 canvasSize{1080.0f, 1920.0f};
    /// The canvas on a screen of `screenSize` pixels: 1080 wide, scaled to the screen by one factor.
    static glm::vec2 canvasFor(glm::vec2 screenSize);

    glm::vec2 anchor{0.5f, 0.5f}; // 0..1 within the parent rectangle, from its bottom left
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 size{100.0f, 100.0f};
    // The share of the canvas' growth beyond `canvasSize` the rectangle grows by: 1 for a panel that
    // covers the screen.
    glm::vec2 stretch{0.0f};
    // Whether the rectangle keeps within the screen's safe area (one that grows with the canvas
    // never does): off for one that follows the finger to wherever it is.
    bool keepsToSafeArea = true;

    struct Rect {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        bool contains(glm::vec2 point) const {
            return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
        }
        bool operator==(const Rect&) const = default;
    };

    /// The part of the canvas of a screen of `screenSize` pixels that safe-area `insets` (screen
    /// pixels) leave clear; an inset is at most the whole screen.
    static Rect safeArea(glm::vec2 screenSize, const ScreenInsets& insets);

    /// The rectangle on the canvas of the world's screen, bottom-left origin.
    Rect canvasRect() const;
    /// The rectangle this one is placed in: its parent's (or the canvas), within the safe area when
    /// this one keeps to it and does not grow with the canvas.
    Rect placementArea() const;
    /// The rectangle on a screen of `screenSize` pixels.
    Rect screenRect(glm::vec2 screenSize) const;
};

} // namespace engine
