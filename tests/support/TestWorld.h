#pragma once

#include "engine/Host.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "support/TempDir.h"

#include <functional>
#include <memory>
#include <vector>

namespace testing_support {

// A headless world stepped frame by frame at a fixed rate, with a store in a temporary folder.
class TestWorld {
public:
    static constexpr float frameSeconds = 1.0f / 60.0f;

    explicit TestWorld(engine::SceneSource* scenes = nullptr);

    engine::Host& world() { return *world_; }
    engine::KeyValueStore& store() { return *store_; }
    const TempDir& dir() const { return dir_; }

    /// Has `settle` run after every frame (the service stand-ins give their due answers there).
    void setAfterFrame(std::function<void()> settle) { afterFrame_ = std::move(settle); }
    /// Runs `count` frames.
    void step(int count = 1);
    /// Runs frames until `seconds` of game time have passed.
    void stepSeconds(float seconds);
    /// Runs one frame with these touches.
    void touch(std::vector<engine::Touch> touches);
    /// Presses and releases the primary pointer at `position` over two frames.
    void tap(glm::vec2 position);

private:
    TempDir dir_;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<engine::Host> world_;
    std::function<void()> afterFrame_;
};

} // namespace testing_support
