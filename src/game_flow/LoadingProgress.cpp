/*
 * Advances a clock by scaled frame time, shows it as the slider's fraction and loads the game
 * scene when the clock passes the fill time. RunSplash rewinds the clock and raises _runSplash,
 * without which the frame tick does nothing.
 */
#include "game_flow/LoadingProgress.h"

#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/ui/Slider.h"
#include "game_core/BuildIndex.h"

namespace game {
namespace {
constexpr float SecondsToFill = 5.0f;
}

void LoadingProgress::onFirstFrame() {
    startRoutine(splash());
}

engine::Routine LoadingProgress::splash() {
    RunSplash();
    co_await engine::Routine::until([this] { return isFinished; });
}

void LoadingProgress::onFrameTick() {
    if (!_runSplash)
        return;
    // The multiplier scales the clock, not the limit: at 2 the bar fills in 2.5 seconds.
    loadingProgress += world().time().deltaTime() * multiplaxer;
    if (loadingProgress <= SecondsToFill) {
        if (slider)
            slider->setValue(loadingProgress / SecondsToFill);
    } else if (!isloadScene) {
        // RunSplash does not clear this flag, so the tick loads the scene at most once per
        // component.
        isloadScene = true;
        LoadNextScene();
        _runSplash = false;
    }
}

void LoadingProgress::RunSplash() {
    if (slider)
        slider->setValue(0.0f);
    loadingProgress = 0.0f;
    _runSplash = true;
}

void LoadingProgress::LoadNextScene() {
    world().loadScene(buildIndex::GameScene);
}

void LoadingProgress::registerType() {
    engine::TypeRegistry::instance()
        .add<LoadingProgress>("LoadingProgress")
        .ENGINE_FIELD(slider)
        .ENGINE_FIELD(multiplaxer)
        .method("RunSplash", &LoadingProgress::RunSplash)
        .method("LoadNextScene", &LoadingProgress::LoadNextScene);
}

} // namespace game
