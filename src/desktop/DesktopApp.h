#pragma once

#include <memory>
#include <string>

namespace engine {
class World;
}

namespace desktop {

struct DesktopOptions {
    int width = 540;  // window size in screen units; the drawable may be larger on a high-density display
    int height = 960;
    long maxFrames = -1;        // stop after this many frames; negative: run until the window closes
    std::string screenshotPath; // when set, the last frame is written here as a PNG
    std::string title = "Knockabout";
    bool physicsDebug = false; // draw colliders, contacts and casts as lines
};

// Runs a world in a window: each frame it polls the window's events (closing quits; losing focus
// or minimising pauses the world, coming back resumes it), feeds the touches and the drawable size
// to the world's input, hands the audio posts to the sound device, advances the world by the real
// time passed (at most 0.1 s), draws it and waits out the rest of the frame the world's target
// frame rate allows.
class DesktopApp {
public:
    DesktopApp(engine::World& world, DesktopOptions options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    /// Opens the window and runs frames until it closes or maxFrames have run; then quits the
    /// world. Returns 0, or 1 with a message when no window or OpenGL 3.3 context can be made or
    /// the screenshot cannot be written.
    int run();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace desktop
