#pragma once

class btDiscreteDynamicsWorld;

namespace engine {
class PhysicsWorld;
}

namespace engine::internal {

// The Bullet world behind a PhysicsWorld, for measurements that step a copy of its bodies in a
// Bullet world of their own.
struct BulletWorldAccess {
    static btDiscreteDynamicsWorld& of(PhysicsWorld& physics);
};

} // namespace engine::internal
