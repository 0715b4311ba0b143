#include "engine/physics/internal/PathSweeper.h"

#include "engine/physics/internal/ContactCollector.h"
#include "engine/physics/internal/PhysicsObject.h"

#include <btBulletDynamicsCommon.h>

namespace engine::internal {
namespace {

// The first surface the moving shape meets that the pair rules let it touch. A surface the body
// slides along or leaves, within Bullet's allowed sweep penetration, is no strike, or a body
// sliding over the floor would stop at every step.
struct FirstStrike : btCollisionWorld::ClosestConvexResultCallback {
    FirstStrike(btCollisionObject& mover, const btTransform& from, const btTransform& to,
                btDiscreteDynamicsWorld& dynamics, const ContactCollector& contacts)
        : ClosestConvexResultCallback(from.getOrigin(), to.getOrigin()), mover(mover), dynamics(dynamics),
          contacts(contacts) {
        m_collisionFilterGroup = mover.getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = mover.getBroadphaseHandle()->m_collisionFilterMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == &mover || !other->hasContactResponse() ||
            !ClosestConvexResultCallback::needsCollision(proxy))
            return false;
        auto* self = static_cast<const PhysicsObject*>(mover.getUserPointer());
        auto* entry = static_cast<const PhysicsObject*>(other->getUserPointer());
        return dynamics.getPairCache()->needsBroadphaseCollision(proxy, mover.getBroadphaseHandle()) &&
               dynamics.getDispatcher()->needsCollision(&mover, other) &&
               !contacts.touching(self->serial, entry->serial);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        if (normal.dot(m_convexToWorld - m_convexFromWorld) >=
            -dynamics.getDispatchInfo().m_allowedCcdPenetration)
            return m_closestHitFraction;
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    btCollisionObject& mover;
    btDiscreteDynamicsWorld& dynamics;
    const ContactCollector& contacts;
    int child = -1;
};

// A free convex body: one held by joints moves with its figure, and stopping it alone would tear
// the joints.
bool sweepable(const PhysicsObject& entry) {
    const btRigidBody* rigid = entry.rigid();
    return entry.mobility == Mobility::Dynamic && entry.inWorld && rigid->isActive() &&
           rigid->getNumConstraintRefs() == 0 && rigid->getCcdMotionThreshold() > 0.0f &&
           rigid->getCollisionShape()->isConvex();
}

} // namespace

void PathSweeper::before(const std::vector<std::unique_ptr<PhysicsObject>>& objects, float seconds) {
    starts_.clear();
    for (const auto& entry : objects) {
        if (!sweepable(*entry))
            continue;
        const btRigidBody* rigid = entry->rigid();
        if (rigid->getLinearVelocity().length2() * seconds * seconds > rigid->getCcdSquareMotionThreshold())
            starts_.push_back({entry.get(), rigid->getWorldTransform()});
    }
}

const std::vector<PathStrike>& PathSweeper::after(btDiscreteDynamicsWorld& dynamics,
                                                  const ContactCollector& contacts) {
    strikes_.clear();
    for (const Start& start : starts_) {
        btRigidBody* rigid = start.entry->rigid();
        btTransform to = rigid->getWorldTransform();
        if ((to.getOrigin() - start.from.getOrigin()).length2() <= rigid->getCcdSquareMotionThreshold())
            continue;
        // The turn within one step is small; the shape sweeps at its end rotation.
        btTransform from(to.getBasis(), start.from.getOrigin());
        FirstStrike strike(*rigid, from, to, dynamics, contacts);
        // No penetration allowed: a rim that only grazes a hand must count.
        dynamics.convexSweepTest(static_cast<const btConvexShape*>(rigid->getCollisionShape()), from, to,
                                 strike);
        if (!strike.hasHit())
            continue;
        btTransform touching(to.getBasis(),
                             from.getOrigin().lerp(to.getOrigin(), strike.m_closestHitFraction));
        rigid->setWorldTransform(touching);
        rigid->setInterpolationWorldTransform(touching);
        strikes_.push_back({rigid, strike.m_hitCollisionObject, strike.child, strike.m_hitPointWorld,
                            strike.m_hitNormalWorld});
    }
    return strikes_;
}

} // namespace engine::internal
