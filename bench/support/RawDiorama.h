#pragma once

#include "support/PhysicsDiorama.h"

#include <btBulletDynamicsCommon.h>
#include <memory>
#include <vector>

namespace bench_support {

// The same diorama built straight on Bullet, with the engine's step and solver settings, as the
// baseline the engine's physics is measured against.
class RawDiorama {
public:
    RawDiorama();
    ~RawDiorama();
    RawDiorama(const RawDiorama&) = delete;
    RawDiorama& operator=(const RawDiorama&) = delete;

    /// Adds the bodies, colliders and joints of `diorama`.
    void build(const testing_support::Diorama& diorama);
    /// Takes everything out again.
    void clear();
    /// One fixed step of 0.02 s.
    void step() { world_.stepSimulation(0.02f, 0); }
    /// Keeps every body awake, as the benchmark does on both sides.
    void wakeAll();
    btDiscreteDynamicsWorld& world() { return world_; }

private:
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<btRigidBody*> bodies_;
    std::vector<std::unique_ptr<btTypedConstraint>> joints_;
};

} // namespace bench_support
