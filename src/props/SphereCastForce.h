#pragma once

#include "engine/Component.h"
#include "engine/physics/PhysicsTypes.h"

#include <vector>

namespace game {

// An upward blast: for 2 s after its first frame, every frame, it casts a sphere along its own up
// direction and pushes each rigid body the sphere meets that way. The push repeats every frame, so
// the total impulse grows with the frame rate.
class SphereCastForce : public engine::Component {
public:
    float sphereRadius = 0.5f;
    float castDistance = 5.0f;
    float forceAmount = 10.0f;
    engine::LayerMask layerMask = 0; // no layer until the data names some
    bool canaddforce = true;

    void onFirstFrame() override { invoke("dekay", 2.0f); }
    void onFrameTick() override;

    /// Ends the pushes.
    void dekay() { canaddforce = false; }

    static void registerType();

private:
    std::vector<engine::CastHit> hits_;
};

} // namespace game
