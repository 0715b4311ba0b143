#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class SkinnedMeshRenderer;
} // namespace engine

namespace game {

// Keeps changing the eye blend shape (blend shape 0 of the face mesh) to a random weight, every
// `WaitTime` seconds, for as long as its object is active.
class RandomEyeVal : public engine::Component {
public:
    float WaitTime = 0.0f;
    engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;

    void onFirstFrame() override;
    /// The last weight set.
    float weight() const { return randomval; }

    static void registerType();

private:
    engine::Routine RandomAssign();

    float randomval = 0.0f;
};

} // namespace game
