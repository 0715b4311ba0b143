#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace bench_support {

// What it takes to make one collision object of a Bullet world again: its shape (shared with the
// original, as a shape does not change), its settings, its state and its broadphase filter.
struct ObjectRecipe {
    btCollisionShape* shape = nullptr;
    bool rigid = false;
    btScalar mass = 0;
    btVector3 inertia{0, 0, 0};
    btTransform transform = btTransform::getIdentity();
    btVector3 linearVelocity{0, 0, 0}, angularVelocity{0, 0, 0};
    btVector3 linearFactor{1, 1, 1}, angularFactor{1, 1, 1}, gravity{0, 0, 0};
    btScalar linearDamping = 0, angularDamping = 0;
    btScalar friction = 0, rollingFriction = 0, spinningFriction = 0, restitution = 0;
    btScalar linearSleep = 0, angularSleep = 0, contactThreshold = 0;
    btScalar ccdThreshold = 0, ccdRadius = 0, deactivationTime = 0;
    int bodyFlags = 0, collisionFlags = 0, activation = ACTIVE_TAG;
    int group = 0, mask = 0;

    /// The recipe of `object` as it is now, in a world.
    static ObjectRecipe of(const btCollisionObject& object);
    /// A new object made to the recipe, not yet in a world.
    std::unique_ptr<btCollisionObject> make() const;
    /// Adds `made`, made to this recipe, to `world` with the recipe's filter.
    void add(btDiscreteDynamicsWorld& world, btCollisionObject& made) const;
};

// A Bullet world of its own holding a copy of another's collision objects and joints, with the
// same step and solver settings, stepped by Bullet alone: the baseline the engine's whole frame is
// measured against. Its pair filter is what a plain Bullet program needs for the same pairs: the
// layers' group and mask, and no pair of two objects that never move on their own unless one of
// them only senses (the engine's triggers).
class BulletCopy {
public:
    BulletCopy();
    ~BulletCopy();
    BulletCopy(const BulletCopy&) = delete;
    BulletCopy& operator=(const BulletCopy&) = delete;

    /// Replaces what the copy holds with a copy of every object and joint of `source`.
    void copy(btDiscreteDynamicsWorld& source);
    /// Takes everything out.
    void clear();

    /// The copy of the source object whose broadphase proxy had `uniqueId`; nullptr for none.
    btCollisionObject* copyOf(int uniqueId) const;
    /// Makes an object to `recipe` and adds it, as the copy of the source object `uniqueId`.
    void add(int uniqueId, const ObjectRecipe& recipe);
    /// Takes the copy of the source object `uniqueId` out and deletes it.
    void remove(int uniqueId);

    void step(btScalar seconds) { world_.stepSimulation(seconds, 0); }
    btDiscreteDynamicsWorld& world() { return world_; }

private:
    struct Filter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };
    void copyJoint(btTypedConstraint& joint);

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    Filter filter_;
    std::unordered_map<int, std::unique_ptr<btCollisionObject>> objects_;
    std::unordered_map<const btCollisionObject*, btRigidBody*> bodyCopies_;
    std::vector<std::unique_ptr<btTypedConstraint>> joints_;
};

} // namespace bench_support
