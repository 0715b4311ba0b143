/*
 * Drives an engine host in fixed time steps and feeds it touches, running an optional callback
 * after each frame.
 */
#include "support/TestWorld.h"

#include "app/EngineHost.h"
#include <cmath>

namespace testing_support {

TestWorld::TestWorld(engine::SceneSource* scenes)
    : store_(std::make_unique<engine::KeyValueStore>(dir_ / "store.json")),
      world_(std::make_unique<app::EngineHost>(*store_, scenes)) {}

void TestWorld::step(int count) {
    for (int i = 0; i < count; ++i) {
        world_->advanceFrame(frameSeconds);
        if (afterFrame_)
            afterFrame_();
    }
}

void TestWorld::stepSeconds(float seconds) {
    // Rounds up to whole frames; the small subtraction keeps float error from adding one, so 0.05
    // s gives 3 frames.
    step(static_cast<int>(std::ceil(seconds / frameSeconds - 1e-4f)));
}

void TestWorld::touch(std::vector<engine::Touch> touches) {
    world_->input().setTouches(std::move(touches));
    step();
}

void TestWorld::tap(glm::vec2 position) {
    touch({{0, position, engine::TouchPhase::Began}});
    touch({{0, position, engine::TouchPhase::Ended}});
    // Clears the ended touch so that later frames do not see it again.
    world_->input().setTouches({});
}

} // namespace testing_support
