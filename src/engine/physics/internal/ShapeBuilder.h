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
/// Where `entry`'s Bullet object stands for an object at `pose`: a body at its centre of mass. The
/// offset does not turn, so only the origin moves: the numbers of the product with an unturned
/// offset, without building its basis from a quaternion and multiplying by it, once a body a step.
inline btTransform bodyTransform(const PhysicsObject& entry, const Pose& pose) {
    btTransform object = worldTransform(pose);
    return btTransform(object.getBasis(), object(toBullet(entry.massCentre)));
}
/// Where the object stands whose Bullet object is at `body`.
inline btTransform objectTransform(const PhysicsObject& entry, const btTransform& body) {
    return btTransform(body.getBasis(), body(toBullet(-entry.massCentre)));
}
/// The scale a pose has in the world, axis by axis.
glm::vec3 worldScale(const Pose& pose);

/// Builds the shapes of `entry`'s colliders in the frame of `frame` and sets the object's shape:
/// the collider's own shape when it alone stands at the frame, else a compound. A body's compound
/// is centred on the colliders' centre of mass (uniform density), which `massCentre` records.
void buildShape(PhysicsObject& entry, const Pose& frame);

} // namespace engine::internal
