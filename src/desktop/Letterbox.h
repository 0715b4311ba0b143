#pragma once

#include "engine/Input.h"

#include <glm/glm.hpp>

namespace desktop {

// The portrait game area inside a window of any shape: the whole window when it is between 9:16
// and 9:21 (a phone: the view and the user interface extend to its height); otherwise as large as
// fits at the nearer of those shapes, centred, with black bars on the two other sides. Window points are
// screen units from the top left, as the window system reports pointer positions; the drawable and the game
// area are pixels from the bottom left, as OpenGL and the world's input count them. On a high-density display
// one screen unit covers several drawable pixels.
class Letterbox {
public:
    static constexpr int aspectWidth = 9;
    static constexpr int aspectHeight = 16;
    static constexpr int tallestAspectHeight = 21;

    struct Area {
        glm::ivec2 origin; // bottom-left corner in drawable pixels
        glm::ivec2 size;
    };

    /// The game area of a window `windowSize` screen units large whose drawable is `drawableSize` pixels.
    Letterbox(glm::ivec2 windowSize, glm::ivec2 drawableSize);

    /// The whole drawable, bars included, in pixels.
    glm::ivec2 drawableSize() const { return drawableSize_; }
    /// Where the game is drawn; the world's screen is this size.
    const Area& gameArea() const { return area_; }

    /// A window point in game-area pixels from the area's bottom left; outside the area when it lies on a
    /// bar.
    glm::vec2 fromWindow(glm::vec2 windowPoint) const;
    /// A point given as fractions of the window from its top left (touch-screen fingers) in game-area pixels.
    glm::vec2 fromWindowFraction(glm::vec2 fraction) const;
    /// Whether a game-area point lies inside the area.
    bool contains(glm::vec2 gamePoint) const;
    /// The nearest point of the area to a game-area point.
    glm::vec2 clamp(glm::vec2 gamePoint) const;
    /// The window's safe-area insets (screen units) as insets of the game area (pixels): a bar
    /// that lies under an inset takes that much of it.
    engine::ScreenInsets insetsOf(const engine::ScreenInsets& window) const;

private:
    glm::ivec2 windowSize_;
    glm::ivec2 drawableSize_;
    Area area_;
};

} // namespace desktop
