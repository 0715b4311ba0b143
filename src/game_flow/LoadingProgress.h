#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Slider;
} // namespace engine

namespace game {

// The loading screen's bar: fills in a fixed time, then opens the game scene. It measures time,
// not work; nothing waits for any service.
class LoadingProgress : public engine::Component {
public:
    engine::Ref<engine::Slider> slider;
    float loadingProgress = 0.0f;
    float multiplaxer = 1.0f;
    bool isloadScene = false;
    bool isAdOk = false;
    bool isFinished = false;
    bool _runSplash = false;

    void onFirstFrame() override;
    void onFrameTick() override;

    /// Empties the bar and starts filling it.
    void RunSplash();
    /// Opens the game scene.
    void LoadNextScene();

    static void registerType();

private:
    engine::Routine splash();
};

} // namespace game
