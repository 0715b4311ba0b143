#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>

namespace engine {

// The screen rectangle of a user-interface element: a size placed at an anchor of its parent's
// rectangle (or of the screen), shifted by an anchored position and by its object's local
// position. Units are canvas pixels of a 1080 x 1920 portrait canvas, scaled to the screen.
class UiRect : public Component {
public:
    static constexpr glm::vec2 canvasSize{1080.0f, 1920.0f};

    glm::vec2 anchor{0.5f, 0.5f}; // 0..1 within the parent rectangle, from its bottom left
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 size{100.0f, 100.0f};

    struct Rect {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        bool contains(glm::vec2 point) const {
            return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
        }
    };

    /// The rectangle on a canvas of `canvasSize`, bottom-left origin.
    Rect canvasRect() const;
    /// The rectangle on a screen of `screenSize` pixels.
    Rect screenRect(glm::vec2 screenSize) const;
};

} // namespace engine
