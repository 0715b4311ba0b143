#pragma once

#include <functional>

namespace engine {
class World;
}

namespace app {

// Runs the world without a window at a fixed 60 frames per second of game time, as fast as the
// machine allows, for `frames` frames (negative: until SIGINT or SIGTERM). After each frame it
// lets the service stand-ins give the answers due by then, so a run is the same however fast.
class HeadlessLoop {
public:
    static constexpr float frameSeconds = 1.0f / 60.0f;

    HeadlessLoop(engine::World& world, std::function<void()> settleServices)
        : world_(world), settleServices_(std::move(settleServices)) {}
    /// Runs the frames; returns the exit code.
    int run(long frames);

private:
    engine::World& world_;
    std::function<void()> settleServices_;
};

} // namespace app
