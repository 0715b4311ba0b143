#pragma once

#include "engine/physics/PhysicsTypes.h"

#include <LinearMath/btIDebugDraw.h>
#include <vector>

namespace engine::internal {

// Collects what Bullet draws of its colliders and contacts, and the casts of the frame, as lines.
class DebugLines : public btIDebugDraw {
public:
    /// Starts the lines of a frame: the casts recorded since the last frame are kept.
    void beginFrame();
    /// The lines of the frame; the casts are dropped afterwards.
    const std::vector<DebugLine>& finishFrame();
    /// Records a cast from `from` to `to`.
    void cast(const glm::vec3& from, const glm::vec3& to, bool hit);

    void drawLine(const btVector3& from, const btVector3& to, const btVector3& colour) override;
    void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar distance, int lifeTime,
                          const btVector3& colour) override;
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }

private:
    std::vector<DebugLine> lines_, casts_;
    int mode_ = DBG_NoDebug;
};

} // namespace engine::internal
