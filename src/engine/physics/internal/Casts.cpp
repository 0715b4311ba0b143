/*
 * Answers ray and sphere queries against a Bullet world and turns the results into CastHit values.
 * A query first builds a Segment, has Bullet test it with a callback that filters by layer, and
 * maps the struck object back to its collider and body through the PhysicsObject in the user
 * pointer. The closest queries let Bullet narrow the search as hits arrive, while the others keep
 * it at full length and sort what they gathered. Bullet gives a hit as a fraction of the segment,
 * so a distance is that fraction times the segment's length.
 */
#include "engine/physics/internal/Casts.h"

#include "engine/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsObject.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>

namespace engine::internal {
namespace {

// Bullet needs an end point; farther than any diorama reaches.
constexpr float farthest = 10000.0f;

// Takes the place of Bullet's own group and mask test in the callbacks below. An object with no
// PhysicsObject behind it is refused here, which lets hitOn follow the user pointer without a null
// check.
bool castable(const btBroadphaseProxy* proxy, LayerMask mask) {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* entry = static_cast<const PhysicsObject*>(object->getUserPointer());
    return entry && !entry->trigger && entry->touches() && (mask & layerBit(entry->layer));
}

CastHit hitOn(const btCollisionObject* object, int childIndex, const btVector3& point,
              const btVector3& normal, float distance) {
    auto* entry = static_cast<const PhysicsObject*>(object->getUserPointer());
    // The index names a collider only for a compound; for a single mesh the same Bullet field
    // holds a triangle number, which must not index the list. Otherwise the first collider stands,
    // so the list must not be empty.
    Collider* collider = entry->colliders.front();
    if (entry->compound && childIndex >= 0 && childIndex < int(entry->colliders.size()))
        collider = entry->colliders[size_t(childIndex)];
    // The collider is the piece struck, while the object reported is the body's if there is one
    // and the collider's own if not.
    RigidBody* body = entry->body ? entry->body : entry->triggerBody;
    return {toGlm(point), glm::normalize(toGlm(normal)),
            distance,     collider,
            body,         body ? &body->object() : &collider->object()};
}

// Bullet passes no shape info for a plain convex shape; -1 then makes hitOn keep the first
// collider.
int childOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

struct Segment {
    btVector3 from, to;
    float length;
    bool valid;
};

Segment segment(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) {
    float length = std::min(maxDistance, farthest);
    float norm = glm::length(direction);
    // A direction without length cannot be normalised, and a distance of zero or less leaves
    // nothing to test, so the queries report no hit without asking Bullet.
    if (norm < 1e-12f || length <= 0.0f)
        return {{}, {}, 0.0f, false};
    // With origin (0, 0, 0), direction (0, 0, 2) and distance 5 the end is (0, 0, 5), so a hit at
    // fraction 0.4 is 2 away, whatever the direction's length.
    return {toBullet(origin), toBullet(origin + direction / norm * length), length, true};
}

// The closest hit of a ray or a sweep on the layers of a mask, and the child shape it hit.
template <class Base, class Result> struct Closest : Base {
    Closest(const btVector3& from, const btVector3& to, LayerMask mask) : Base(from, to), mask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return castable(proxy, mask); }
    btScalar addSingleResult(Result& result, bool normalInWorldSpace) override {
        // The base keeps the newest hit, which Bullet reports only if it is nearer than the last,
        // so the child is overwritten along with it.
        child = childOf(result.m_localShapeInfo);
        return Base::addSingleResult(result, normalInWorldSpace);
    }
    LayerMask mask;
    int child = -1;
};
using ClosestRay = Closest<btCollisionWorld::ClosestRayResultCallback, btCollisionWorld::LocalRayResult>;
using ClosestSweep =
    Closest<btCollisionWorld::ClosestConvexResultCallback, btCollisionWorld::LocalConvexResult>;

struct AllRays : btCollisionWorld::RayResultCallback {
    AllRays(const Segment& ray, LayerMask mask, std::vector<CastHit>& hits)
        : ray(ray), mask(mask), hits(hits) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return castable(proxy, mask); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_collisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        btVector3 point = ray.from.lerp(ray.to, result.m_hitFraction);
        hits.push_back(hitOn(result.m_collisionObject, childOf(result.m_localShapeInfo), point, normal,
                             result.m_hitFraction * ray.length));
        m_collisionObject = result.m_collisionObject;
        // Returning the untouched fraction, still 1, keeps Bullet from discarding hits beyond this
        // one. A triangle mesh can therefore add several entries.
        return m_closestHitFraction;
    }
    // Refers to the caller's segment, which must outlive the callback.
    const Segment& ray;
    LayerMask mask;
    std::vector<CastHit>& hits;
};

struct AllSweeps : btCollisionWorld::ConvexResultCallback {
    AllSweeps(const Segment& sweep, LayerMask mask, std::vector<CastHit>& hits)
        : sweep(sweep), mask(mask), hits(hits) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return castable(proxy, mask); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        // Despite its name the hit point is already in world space, on the struck surface. The
        // distance is how far the sphere's centre travelled, not how far away that point is.
        hits.push_back(hitOn(result.m_hitCollisionObject, childOf(result.m_localShapeInfo),
                             result.m_hitPointLocal, normal, result.m_hitFraction * sweep.length));
        return m_closestHitFraction;
    }
    const Segment& sweep;
    LayerMask mask;
    std::vector<CastHit>& hits;
};

// An insertion sort: a cast finds few hits, it keeps Bullet's order among equal distances, and
// unlike std::stable_sort it takes no buffer, so a cast in a frame allocates nothing.
void nearestFirst(std::vector<CastHit>& hits) {
    // Distances 3, 1, 2 become 1, 3, 2 after the first pass and 1, 2, 3 after the second.
    for (size_t i = 1; i < hits.size(); ++i)
        for (size_t j = i; j > 0 && hits[j].distance < hits[j - 1].distance; --j)
            std::swap(hits[j], hits[j - 1]);
}

btTransform at(const btVector3& point) {
    return btTransform(btQuaternion::getIdentity(), point);
}

} // namespace

std::optional<CastHit> closestRay(btCollisionWorld& world, const glm::vec3& origin,
                                  const glm::vec3& direction, float maxDistance, LayerMask mask) {
    Segment ray = segment(origin, direction, maxDistance);
    if (!ray.valid)
        return std::nullopt;
    ClosestRay result(ray.from, ray.to, mask);
    world.rayTest(ray.from, ray.to, result);
    if (!result.hasHit())
        return std::nullopt;
    return hitOn(result.m_collisionObject, result.child, result.m_hitPointWorld, result.m_hitNormalWorld,
                 result.m_closestHitFraction * ray.length);
}

void allRays(btCollisionWorld& world, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
             LayerMask mask, std::vector<CastHit>& hits) {
    // Cleared before the segment is checked, so an unusable cast does not leave the hits of an
    // earlier one.
    hits.clear();
    Segment ray = segment(origin, direction, maxDistance);
    if (!ray.valid)
        return;
    AllRays result(ray, mask, hits);
    world.rayTest(ray.from, ray.to, result);
    nearestFirst(hits);
}

std::optional<CastHit> closestSphere(btCollisionWorld& world, const glm::vec3& origin, float radius,
                                     const glm::vec3& direction, float maxDistance, LayerMask mask) {
    Segment sweep = segment(origin, direction, maxDistance);
    if (!sweep.valid)
        return std::nullopt;
    // Bullet needs the shape only during the call, so it can live on the stack and is not added to
    // the world.
    btSphereShape sphere(radius);
    ClosestSweep result(sweep.from, sweep.to, mask);
    world.convexSweepTest(&sphere, at(sweep.from), at(sweep.to), result);
    if (!result.hasHit())
        return std::nullopt;
    return hitOn(result.m_hitCollisionObject, result.child, result.m_hitPointWorld, result.m_hitNormalWorld,
                 result.m_closestHitFraction * sweep.length);
}

void allSpheres(btCollisionWorld& world, const glm::vec3& origin, float radius, const glm::vec3& direction,
                float maxDistance, LayerMask mask, std::vector<CastHit>& hits) {
    hits.clear();
    Segment sweep = segment(origin, direction, maxDistance);
    if (!sweep.valid)
        return;
    btSphereShape sphere(radius);
    AllSweeps result(sweep, mask, hits);
    world.convexSweepTest(&sphere, at(sweep.from), at(sweep.to), result);
    nearestFirst(hits);
}

} // namespace engine::internal
