#pragma once

namespace engine {
class World;
}

namespace app {

// Runs the world without a window at a fixed 60 frames per second of game time, as fast as the
// machine allows, for `frames` frames (negative: until SIGINT or SIGTERM).
class HeadlessLoop {
public:
    static constexpr float frameSeconds = 1.0f / 60.0f;

    explicit HeadlessLoop(engine::World& world) : world_(world) {}
    /// Runs the frames; returns the exit code.
    int run(long frames);

private:
    engine::World& world_;
};

} // namespace app
