#pragma once

#include "engine/Component.h"

namespace game {

// Tunes a ragdoll once, on its first frame: shares `totalMass` equally among the rigid bodies of
// its subtree, sets their damping, and gives every character joint the same limit angles.
class RagdollStabilizer : public engine::Component {
public:
    float totalMass = 70.0f;
    float drag = 0.05f;
    float angularDrag = 0.2f;
    float lowTwistLimit = -45.0f;
    float highTwistLimit = 45.0f;
    float swing1Limit = 30.0f;
    float swing2Limit = 30.0f;

    void onFirstFrame() override { StabilizeRagdoll(); }

    /// Applies the masses, damping and limit angles.
    void StabilizeRagdoll();

    static void registerType();
};

} // namespace game
