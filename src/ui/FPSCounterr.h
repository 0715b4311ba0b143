#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Text;
} // namespace engine

namespace game {

// A frame-rate readout: "FPS: " and the rate of a frame duration smoothed over about ten frames,
// starting from 0, so the first frames read high.
//
//   onFirstFrame  asks the engine for 60 frames per second;
//   onFrameTick   smooths the frame duration and writes the text when its number changes.
class FPSCounterr : public engine::Component {
public:
    engine::Ref<engine::Text> fpsText;
    float deltaTime = 0.0f;

    void onFirstFrame() override;
    void onFrameTick() override;

    static void registerType();

private:
    long shown_ = -1;
};

} // namespace game
