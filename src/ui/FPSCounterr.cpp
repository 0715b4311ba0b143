#include "ui/FPSCounterr.h"

#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

void FPSCounterr::onFirstFrame() {
    world().time().setTargetFrameRate(60);
}

// The text is written only when its number changes, so a steady rate costs no text work.
void FPSCounterr::onFrameTick() {
    deltaTime += (world().time().unscaledDeltaTime() - deltaTime) * 0.1f;
    if (deltaTime <= 0.0f || !fpsText)
        return;
    const long rate = static_cast<long>(std::ceil(std::min(1.0f / deltaTime, 1.0e6f)));
    if (rate == shown_)
        return;
    shown_ = rate;
    fpsText->text = "FPS: " + std::to_string(rate);
}

void FPSCounterr::registerType() {
    engine::TypeRegistry::instance()
        .add<FPSCounterr>("FPSCounterr")
        .ENGINE_FIELD(fpsText)
        .ENGINE_FIELD(deltaTime);
}

} // namespace game
