#pragma once

#include <functional>

namespace engine {
class TouchFeed;
class Host;
} // namespace engine

namespace app {

// Runs the world without a window at a fixed 60 frames per second of game time, as fast as the
// machine allows, for `frames` frames (negative: until one of the StopSignals). After each frame it
// lets the service stand-ins give the answers due by then, so a run is the same however fast.
// Without a touch feed no finger is down; with one, each frame runs with the touches it gives.
// A run also ends after the frame in which `finished`, when given, turns true. A scene that cannot
// be built ends the run with a non-zero exit code.
class HeadlessLoop {
public:
    static constexpr float frameSeconds = 1.0f / 60.0f;

    HeadlessLoop(engine::Host& world, std::function<void()> settleServices,
                 engine::TouchFeed* touches = nullptr, std::function<bool()> finished = {})
        : world_(world), settleServices_(std::move(settleServices)), touches_(touches),
          finished_(std::move(finished)) {}
    /// Runs the frames; returns the exit code.
    int run(long frames);

private:
    engine::Host& world_;
    std::function<void()> settleServices_;
    engine::TouchFeed* touches_;
    std::function<bool()> finished_;
};

} // namespace app
