#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/path/SplineFollower.h"

namespace game {

// Sends a path follower back to the start of its path when an event calls `Reset_sPline`.
class ResetSpline : public engine::Component {
public:
    engine::Ref<engine::SplineFollower> Spline_Follower;

    /// Restarts `Spline_Follower` from position 0.
    void Reset_sPline() { Spline_Follower->restart(); }

    static void registerType();
};

} // namespace game
