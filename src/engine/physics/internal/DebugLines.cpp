/*
 * Gathers debug lines in two lists, so that casts made before beginFrame outlive its clear and
 * join Bullet's lines in finishFrame.
 */
#include "engine/physics/internal/DebugLines.h"

#include "engine/physics/internal/BulletMath.h"

namespace engine::internal {

void DebugLines::beginFrame() {
    lines_.clear();
}

// Returns the member itself, so the next beginFrame empties the list under a caller still holding
// the reference.
const std::vector<DebugLine>& DebugLines::finishFrame() {
    lines_.insert(lines_.end(), casts_.begin(), casts_.end());
    casts_.clear();
    return lines_;
}

void DebugLines::cast(const glm::vec3& from, const glm::vec3& to, bool hit) {
    casts_.push_back({from, to, hit ? glm::vec3(1.0f, 0.3f, 0.2f) : glm::vec3(0.4f, 0.6f, 1.0f)});
}

void DebugLines::drawLine(const btVector3& from, const btVector3& to, const btVector3& colour) {
    lines_.push_back({toGlm(from), toGlm(to), toGlm(colour)});
}

void DebugLines::drawContactPoint(const btVector3& point, const btVector3& normal, btScalar, int,
                                  const btVector3&) {
    // Drawn 0.2 long along the normal, in yellow whatever colour Bullet passes.
    lines_.push_back({toGlm(point), toGlm(point + normal * 0.2f), glm::vec3(1.0f, 1.0f, 0.0f)});
}

} // namespace engine::internal
