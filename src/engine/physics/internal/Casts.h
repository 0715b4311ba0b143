#pragma once

#include "engine/physics/PhysicsTypes.h"

#include <optional>
#include <vector>

class btCollisionWorld;

namespace engine::internal {

/// The nearest hit along a ray, on the layers of `mask`; triggers are not hit.
std::optional<CastHit> closestRay(btCollisionWorld& world, const glm::vec3& origin,
                                  const glm::vec3& direction, float maxDistance, LayerMask mask);
/// Every hit along a ray, nearest first, into `hits`.
void allRays(btCollisionWorld& world, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
             LayerMask mask, std::vector<CastHit>& hits);
/// The first hit of a moving sphere.
std::optional<CastHit> closestSphere(btCollisionWorld& world, const glm::vec3& origin, float radius,
                                     const glm::vec3& direction, float maxDistance, LayerMask mask);
/// Every hit of a moving sphere, nearest first, into `hits`.
void allSpheres(btCollisionWorld& world, const glm::vec3& origin, float radius, const glm::vec3& direction,
                float maxDistance, LayerMask mask, std::vector<CastHit>& hits);

} // namespace engine::internal
