#pragma once

#include "desktop/InputSource.h"
#include "desktop/Letterbox.h"

#include <glm/glm.hpp>
#include <vector>

namespace desktop {

// Takes the window's mouse and finger events through the letterbox into the frame's touches, in
// game-area pixels. A contact that goes down on a bar is not the game's; one that went down in
// the game area and slides onto a bar stays at the area's edge.
class PointerRouter {
public:
    /// Maps through `letterbox` from now on (the window was resized or moved to another display).
    void setLetterbox(const Letterbox& letterbox) { letterbox_ = letterbox; }

    /// The left mouse button went down at a window point (screen units from the top left).
    void mouseDown(glm::vec2 windowPoint) { press(mouseFinger, letterbox_.fromWindow(windowPoint)); }
    /// The mouse moved to a window point.
    void mouseMove(glm::vec2 windowPoint) { move(mouseFinger, letterbox_.fromWindow(windowPoint)); }
    /// The left mouse button came up at a window point.
    void mouseUp(glm::vec2 windowPoint) { release(mouseFinger, letterbox_.fromWindow(windowPoint)); }
    /// A touch-screen finger went down at `fraction` of the window from its top left.
    void fingerDown(int fingerId, glm::vec2 fraction) {
        press(fingerId, letterbox_.fromWindowFraction(fraction));
    }
    /// A finger moved.
    void fingerMove(int fingerId, glm::vec2 fraction) {
        move(fingerId, letterbox_.fromWindowFraction(fraction));
    }
    /// A finger came up.
    void fingerUp(int fingerId, glm::vec2 fraction) {
        release(fingerId, letterbox_.fromWindowFraction(fraction));
    }
    /// Every contact is lost, as when the game pauses.
    void cancelAll() { input_.cancelAll(); }

    /// The touches of the frame since the last call; valid until the next call.
    const std::vector<engine::Touch>& frameTouches() { return input_.frameTouches(); }

private:
    static constexpr int mouseFinger = 0;

    void press(int fingerId, glm::vec2 gamePoint);
    void move(int fingerId, glm::vec2 gamePoint) { input_.move(fingerId, letterbox_.clamp(gamePoint)); }
    void release(int fingerId, glm::vec2 gamePoint) { input_.release(fingerId, letterbox_.clamp(gamePoint)); }

    Letterbox letterbox_{{540, 960}, {540, 960}};
    InputSource input_;
};

} // namespace desktop
