#pragma once

#include "engine/Pose.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsObject.h"

#include <LinearMath/btTransform.h>

namespace engine::internal {

/// A pose's world position and rotation, without its scale. Inline, so that the pose sync builds
/// it straight into the body rather than through a copy.
inline btTransform worldTransform(const Pose& pose) {
    return toBullet(pose.position(), pose.rotation());
}
/// The scale a pose has in the world, axis by axis.
glm::vec3 worldScale(const Pose& pose);

/// Builds the shapes of `entry`'s colliders in the frame of `frame` and sets the object's shape:
/// the collider's own shape when it alone stands at the frame, else a compound.
void buildShape(PhysicsObject& entry, const Pose& frame);

} // namespace engine::internal
