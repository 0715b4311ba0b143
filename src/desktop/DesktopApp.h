#pragma once

#include "engine/Input.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class TouchFeed;
class Host;
} // namespace engine

namespace desktop {

struct DesktopOptions {
    glm::ivec2 size{540,
                    960}; // window size in screen units; the drawable may be larger on a high-density display
    bool fullscreen = false; // start in desktop fullscreen
    bool pauseOnFocusLoss = true;
    long maxFrames = -1;        // stop after this many frames; negative: run until the window closes
    std::string screenshotPath; // when set, the last frame is written here as a PNG
    std::string title = "Knockabout";
    std::function<void()> betweenFrames;    // when set, runs after each frame (the per-frame service pump)
    engine::TouchFeed* touchFeed = nullptr; // when set, decides each frame's touches from the live ones
    std::function<bool()> finished;         // when set, the run ends after the frame in which it turns true
    std::function<void()> reload;           // when set, F5 calls it
    std::function<std::vector<std::string>()> notices; // when set, lines shown over the game while any
    // When set, frames step a fixed 1/60 s as a screenshot run's do; after each frame is drawn
    // `captureDue` is asked, and when it says so the frame's pixels go to `capture` (RGB, rows top
    // first, the drawable's size), with `caption` painted in a band along the bottom first.
    std::function<bool()> captureDue;
    std::function<void(const std::vector<unsigned char>& pixels, glm::ivec2 size)> capture;
    std::function<std::string()> caption;

    /// A window size written as WIDTHxHEIGHT (both 1 to 16384), or nothing when the text is not one.
    static std::optional<glm::ivec2> parseSize(std::string_view text);
    /// Safe-area insets written as LEFT,TOP,RIGHT,BOTTOM (screen units, 0 to 16384 each), or nothing
    /// when the text is not that.
    static std::optional<engine::ScreenInsets> parseInsets(std::string_view text);
    bool physicsDebug = false; // draw colliders, contacts and casts as lines
    // When set, asked each frame for the window's safe-area insets in screen units (a phone's
    // notch, rounded corners and home bar), which the game's user interface keeps clear of.
    std::function<engine::ScreenInsets()> safeInsets;
};

// Runs a world in a window. Each frame it polls the window's events, feeds the touches (through
// the letterbox of the portrait game area) and the game area's size to the world's input, hands
// the audio posts to the sound device, advances the world by the real time passed (at most 0.1 s)
// and draws it, then leaves the pacing to vsync or a sleep capped at the world's target frame rate.
// A run that writes a screenshot instead steps a fixed 1/60 s of game time per frame, unpaced, so
// the picture of frame N shows the same moment however fast the machine draws.
//
// Keys: Escape pauses and a second Escape quits; a click, a tap, Enter or Space resume. F11 and
// Alt+Enter toggle desktop fullscreen; F3 shows the frame-time readout; F5 asks for a reload. Losing focus
// pauses (unless switched off); minimising or hiding the window (a browser's tab) pauses. Closing the window,
// a second Escape and an interrupt all quit the world, which flushes the store.
class DesktopApp {
public:
    DesktopApp(engine::Host& world, DesktopOptions options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    /// Opens the window and runs frames until it closes or maxFrames have run; then quits the
    /// world. Returns 0, or 1 with a message when no window or OpenGL 3.3 context can be made or
    /// the screenshot cannot be written.
    int run();

    // run() in steps, for a host that owns the loop and paces it (a browser, once per display frame).
    /// Opens the window; false with a message when it cannot.
    bool open();
    /// Runs one frame and returns at once; false once the run is over.
    bool frame();
    /// Ends the run as run() does and returns its exit code.
    int finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace desktop
