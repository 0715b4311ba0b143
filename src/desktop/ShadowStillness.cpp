/*
 * Remembers the bounds and light matrix of the last shadow map and compares a new frame's with
 * them; stillShows() stays false until keep() has run once.
 */
#include "desktop/ShadowStillness.h"

#include <algorithm>

namespace desktop {
namespace {

bool near(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 apart = glm::abs(a - b);
    return std::max({apart.x, apart.y, apart.z}) <= ShadowStillness::tolerance;
}

} // namespace

bool ShadowStillness::stillShows(std::span<const engine::Bounds> bounds,
                                 const glm::mat4& lightViewProjection) const {
    if (!kept_ || lightViewProjection != lightViewProjection_ || bounds.size() != bounds_.size())
        return false;
    // Surfaces are paired by index, so they must come in the same order as they did for keep().
    for (size_t i = 0; i < bounds.size(); ++i)
        if (!near(bounds[i].center, bounds_[i].center) || !near(bounds[i].extents, bounds_[i].extents))
            return false;
    return true;
}

// To be called only when the map is drawn: movement is measured from the kept bounds, so a drift
// of 0.003 a frame is noticed on the second frame, at 0.006.
void ShadowStillness::keep(std::span<const engine::Bounds> bounds, const glm::mat4& lightViewProjection) {
    bounds_.assign(bounds.begin(), bounds.end());
    lightViewProjection_ = lightViewProjection;
    kept_ = true;
}

} // namespace desktop
