#include "engine/physics/internal/ContactCollector.h"

#include "engine/Host.h"
#include "engine/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PathSweeper.h"
#include "engine/physics/internal/PhysicsObject.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace engine::internal {
namespace {

// Points further apart than this, with no impulse between them, are near but not touching.
constexpr float touchTolerance = 0.001f;

// One side of a manifold: the collider it touched with and the object contacts report for it.
struct Party {
    const PhysicsObject* entry;
    Collider* collider;
    SceneObject* hitObject;
};

Party partyOf(const btCollisionObject* object, int childIndex) {
    auto* entry = static_cast<const PhysicsObject*>(object->getUserPointer());
    Collider* collider = entry->colliders.front();
    if (entry->compound && childIndex >= 0 && childIndex < int(entry->colliders.size()))
        collider = entry->colliders[size_t(childIndex)];
    RigidBody* body = entry->body ? entry->body : entry->triggerBody;
    return {entry, collider, body ? &body->object() : &collider->object()};
}

bool pointsTouch(const btPersistentManifold& manifold) {
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        if (point.getDistance() <= touchTolerance || point.getAppliedImpulse() > 0.0f)
            return true;
    }
    return false;
}

// Where the manifold point touches each party. A point Bullet predicted for a fast body holds the
// body's centre where its sweep would touch; the surface lies one sweep radius back along the normal.
std::pair<btVector3, btVector3> surfacePoints(const btPersistentManifold& manifold,
                                              const btManifoldPoint& point) {
    const btCollisionObject* swept = manifold.getBody0();
    // Only a predicted point sits at a body's own origin, which lies inside any real shape.
    bool predicted = point.m_localPointA.isZero() && swept->getCcdSweptSphereRadius() > 0.0f;
    if (!predicted)
        return {point.getPositionWorldOnA(), point.getPositionWorldOnB()};
    btVector3 surface =
        point.getPositionWorldOnB() - point.m_normalWorldOnB * swept->getCcdSweptSphereRadius();
    return {surface, surface};
}

// The contact as party `side` (0 or 1) of the manifold sees it. Its points lie on the other party's
// surface, where this one struck it: the two differ only while Bullet's solver acts on a gap it
// expects to close within the step, as it does for fast bodies.
Contact contactFor(const btPersistentManifold& manifold, int side, const Party& self, const Party& other) {
    Contact contact;
    contact.other = other.hitObject;
    contact.otherCollider = other.collider;
    contact.collider = self.collider;
    float sign = side == 0 ? 1.0f : -1.0f;
    contact.pointCount = std::min(manifold.getNumContacts(), Contact::maxPoints);
    for (int i = 0; i < contact.pointCount; ++i) {
        const btManifoldPoint& source = manifold.getContactPoint(i);
        ContactPoint& point = contact.points[size_t(i)];
        auto [onA, onB] = surfacePoints(manifold, source);
        point.point = toGlm(side == 0 ? onB : onA);
        point.normal = toGlm(source.m_normalWorldOnB) * sign;
        btVector3 impulse = source.m_normalWorldOnB * source.getAppliedImpulse() +
                            source.m_lateralFrictionDir1 * source.m_appliedImpulseLateral1 +
                            source.m_lateralFrictionDir2 * source.m_appliedImpulseLateral2;
        point.impulse = toGlm(impulse) * sign;
        point.separation = source.getDistance();
        contact.impulse += point.impulse;
    }
    return contact;
}

// Every component listening for contacts on the collider's object and, when it differs, on the
// body's object hears the contact.
template <class Deliver> void deliver(const Party& party, Deliver&& send) {
    SceneObject& colliderObject = party.collider->object();
    for (const auto& component : colliderObject.components())
        if (component->hearsContacts())
            send(*component);
    if (party.hitObject != &colliderObject)
        for (const auto& component : party.hitObject->components())
            if (component->hearsContacts())
                send(*component);
}

} // namespace

ContactCollector::PairKey ContactCollector::keyOf(int serialA, int serialB) {
    auto low = std::uint64_t(std::min(serialA, serialB)), high = std::uint64_t(std::max(serialA, serialB));
    return low << 32 | high;
}

bool ContactCollector::touching(int serialA, int serialB) const {
    return std::binary_search(touching_.begin(), touching_.end(), keyOf(serialA, serialB));
}

bool ContactCollector::touchedBefore(PairKey key) const {
    return std::binary_search(touching_.begin(), touching_.end(), key);
}

// Every touching pair is noted, in no order, and sorted once at the end: searching the pairs of
// this step for each manifold would cost the square of their number. A pair may hold several
// manifolds (compound shapes, predicted contacts) and a strike too, and is reported once; only the
// pairs new to this step need that check.
void ContactCollector::collect(btCollisionDispatcher& dispatcher, std::span<const PathStrike> strikes) {
    touchingNow_.clear();
    begun_.clear();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        if (!pointsTouch(manifold))
            continue;
        auto* a = static_cast<const PhysicsObject*>(manifold.getBody0()->getUserPointer());
        auto* b = static_cast<const PhysicsObject*>(manifold.getBody1()->getUserPointer());
        PairKey key = keyOf(a->serial, b->serial);
        touchingNow_.push_back(key);
        if (touchedBefore(key) || std::find(begun_.begin(), begun_.end(), key) != begun_.end())
            continue;
        begun_.push_back(key);
        begin(manifold, a->trigger || b->trigger);
    }
    std::sort(touchingNow_.begin(), touchingNow_.end());
    const auto inManifolds = std::ptrdiff_t(touchingNow_.size());
    for (const PathStrike& strike : strikes) {
        PairKey key = keyOf(static_cast<const PhysicsObject*>(strike.mover->getUserPointer())->serial,
                            static_cast<const PhysicsObject*>(strike.struck->getUserPointer())->serial);
        auto firstStrikePair = touchingNow_.begin() + inManifolds;
        if (std::binary_search(touchingNow_.begin(), firstStrikePair, key) ||
            std::find(firstStrikePair, touchingNow_.end(), key) != touchingNow_.end())
            continue;
        touchingNow_.push_back(key);
        if (!touchedBefore(key))
            begin(strike);
    }
    if (std::ptrdiff_t(touchingNow_.size()) > inManifolds)
        std::sort(touchingNow_.begin(), touchingNow_.end());
    touchingNow_.erase(std::unique(touchingNow_.begin(), touchingNow_.end()), touchingNow_.end());
    touching_.swap(touchingNow_);
}

void ContactCollector::begin(const btPersistentManifold& manifold, bool trigger) {
    int childA = manifold.getNumContacts() > 0 ? manifold.getContactPoint(0).m_index0 : -1;
    int childB = manifold.getNumContacts() > 0 ? manifold.getContactPoint(0).m_index1 : -1;
    Party a = partyOf(manifold.getBody0(), childA);
    Party b = partyOf(manifold.getBody1(), childB);
    if (trigger) {
        deliver(a, [&](Component& receiver) { world_.queueTrigger(receiver, *b.hitObject); });
        deliver(b, [&](Component& receiver) { world_.queueTrigger(receiver, *a.hitObject); });
        return;
    }
    Contact forA = contactFor(manifold, 0, a, b);
    Contact forB = contactFor(manifold, 1, b, a);
    deliver(a, [&](Component& receiver) { world_.queueContact(receiver, forA); });
    deliver(b, [&](Component& receiver) { world_.queueContact(receiver, forB); });
}

// A strike touches at one point, where the mover met the surface, with no impulse yet: the next
// step pushes the two apart.
void ContactCollector::begin(const PathStrike& strike) {
    Party mover = partyOf(strike.mover, -1);
    Party struck = partyOf(strike.struck, strike.child);
    auto contactFor = [&](const Party& self, const Party& other, const btVector3& normal) {
        Contact contact;
        contact.other = other.hitObject;
        contact.otherCollider = other.collider;
        contact.collider = self.collider;
        contact.pointCount = 1;
        contact.points[0].point = toGlm(strike.point);
        contact.points[0].normal = toGlm(normal);
        return contact;
    };
    Contact forMover = contactFor(mover, struck, strike.normal);
    Contact forStruck = contactFor(struck, mover, -strike.normal);
    deliver(mover, [&](Component& receiver) { world_.queueContact(receiver, forMover); });
    deliver(struck, [&](Component& receiver) { world_.queueContact(receiver, forStruck); });
}

void ContactCollector::forget(int serial) {
    std::erase_if(touching_, [serial](PairKey key) {
        return int(key >> 32) == serial || int(key & 0xFFFFFFFFu) == serial;
    });
}

} // namespace engine::internal
