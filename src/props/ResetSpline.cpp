/*
 * Registers ResetSpline with its follower field and makes Reset_sPline callable by name.
 */
#include "props/ResetSpline.h"

#include "engine/TypeRegistry.h"

namespace game {

void ResetSpline::registerType() {
    engine::TypeRegistry::instance()
        .add<ResetSpline>("ResetSpline")
        .ENGINE_FIELD(Spline_Follower)
        .method("Reset_sPline", &ResetSpline::Reset_sPline);
}

} // namespace game
