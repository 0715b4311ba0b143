#pragma once

#include <cstdint>
#include <span>
#include <vector>

class btCollisionDispatcher;
class btPersistentManifold;

namespace engine {
class Host;
}

namespace engine::internal {

struct PathStrike;
struct PhysicsObject;

// Reads Bullet's contact manifolds after a step and queues contact-begin or trigger-enter for both
// parties of every pair that started touching in it. Pairs still touching are remembered, so a
// pair is reported once until it parts.
class ContactCollector {
public:
    explicit ContactCollector(Host& world) : world_(world) {}

    /// Queues the beginnings found in the manifolds of the step just taken and in the strikes
    /// of its swept paths.
    void collect(btCollisionDispatcher& dispatcher, std::span<const PathStrike> strikes);
    /// Whether the objects of these serials touched at the last step.
    bool touching(int serialA, int serialB) const;
    /// Forgets the pairs of an object that left the physics world.
    void forget(int serial);

private:
    using PairKey = std::uint64_t;
    static PairKey keyOf(int serialA, int serialB);
    /// Whether the pair touched at the step before this one.
    bool touchedBefore(PairKey key) const;
    void begin(const btPersistentManifold& manifold, bool trigger);
    void begin(const PathStrike& strike);

    Host& world_;
    std::vector<PairKey> touching_;    // sorted
    std::vector<PairKey> touchingNow_; // filled during a collect
    std::vector<PairKey> begun_;       // the pairs reported in this collect
};

} // namespace engine::internal
