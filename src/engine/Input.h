#pragma once

#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f}; // screen pixels, origin bottom left
    TouchPhase phase = TouchPhase::Began;
};

// How far in from each edge of the screen its safe area begins, in screen pixels: the strips a
// notch, rounded corners or a home bar may cover.
struct ScreenInsets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    bool operator==(const ScreenInsets&) const = default;
};

// The touches and primary pointer of the current frame, fed by the window or a test script.
class Input {
public:
    /// Replaces the touches of the frame, copied into storage kept from frame to frame; the
    /// primary pointer follows the first touch.
    void setTouches(std::span<const Touch> touches);

    /// How many touches the frame has.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    /// The touch at `index` (0 to touchCount() - 1).
    const Touch& touch(int index) const { return touches_.at(index); }
    /// Whether the primary pointer went down this frame.
    bool pointerPressed() const { return pressed_; }
    /// Whether the primary pointer is down.
    bool pointerHeld() const { return held_; }
    /// Whether the primary pointer went up this frame.
    bool pointerReleased() const { return released_; }
    /// Where the primary pointer is, in screen pixels.
    glm::vec2 pointerPosition() const { return pointerPosition_; }

    /// The screen size in pixels.
    glm::vec2 screenSize() const { return screenSize_; }
    /// Sets the screen size in pixels.
    void setScreenSize(glm::vec2 size) { screenSize_ = size; }
    /// The insets of the screen's safe area, in screen pixels.
    const ScreenInsets& safeInsets() const { return safeInsets_; }
    /// Sets the insets of the screen's safe area, in screen pixels.
    void setSafeInsets(const ScreenInsets& insets) { safeInsets_ = insets; }

private:
    std::vector<Touch> touches_;
    bool pressed_ = false;
    bool held_ = false;
    bool released_ = false;
    glm::vec2 pointerPosition_{0.0f};
    glm::vec2 screenSize_{1080.0f, 1920.0f};
    ScreenInsets safeInsets_;
};

} // namespace engine
