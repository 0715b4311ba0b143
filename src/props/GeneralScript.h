#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {
class ParticleEffect;
} // namespace engine

namespace game {

// Water that splashes when an animation event says so and shows its surface a second after the
// level starts, or a glass object that a hit shatters into `Sheeshas`.
class GeneralScript : public engine::Component {
public:
    engine::Ref<engine::ParticleEffect> SplashWater;
    engine::Ref<engine::SceneObject> OnWater;
    std::vector<engine::Ref<engine::SceneObject>> Sheeshas;

    void onFirstFrame() override { invoke("ONwaterAfterDelay", 1.0f); }

    /// Shows the splash and plays it from the start; bound to an animation event.
    void OnSplashWater();
    /// Shows the water surface, if there is one.
    void ONwaterAfterDelay();
    /// Shows every piece, in order, and hides the intact object.
    void shatter();

    static void registerType();
};

} // namespace game
