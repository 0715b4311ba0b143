#pragma once

#include <cstdint>
#include <vector>

class btCollisionDispatcher;
class btPersistentManifold;

namespace engine {
class Host;
}

namespace engine::internal {

struct PhysicsObject;

// Reads Bullet's contact manifolds after a step and queues contact-begin or trigger-enter for both
// parties of every pair that started touching in it. Pairs still touching are remembered, so a
// pair is reported once until it parts.
class ContactCollector {
public:
    explicit ContactCollector(Host& world) : world_(world) {}

    /// Queues the beginnings found in the manifolds of the step just taken.
    void collect(btCollisionDispatcher& dispatcher);
    /// Forgets the pairs of an object that left the physics world.
    void forget(int serial);

private:
    using PairKey = std::uint64_t;
    void begin(const btPersistentManifold& manifold, bool trigger);

    Host& world_;
    std::vector<PairKey> touching_, touchingNow_;
};

} // namespace engine::internal
