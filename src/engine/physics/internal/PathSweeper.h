#pragma once

#include <LinearMath/btTransform.h>
#include <memory>
#include <vector>

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace engine::internal {

class ContactCollector;
struct PhysicsObject;

// Where a fast body's path through one step first met another collider.
struct PathStrike {
    const btCollisionObject* mover = nullptr;
    const btCollisionObject* struck = nullptr;
    int child = -1;   // the struck object's child shape, for a compound
    btVector3 point;  // on the struck surface
    btVector3 normal; // from the struck surface toward the mover
};

// A body that moves further than its own thickness in one step can pass a head, a hand or a thin
// prop between two steps without ever overlapping it, and Bullet's own sweep, a small sphere
// around the body's centre, misses what only the body's edge would meet (a shuriken's rim). So
// before each step the sweeper notes where the bodies fast enough for that stand, and after it
// sweeps each one's own shape along the path it took: at the first collider met it puts the body
// back where it touched, keeping its velocity, so the next step pushes the two apart, and reports
// the strike as a contact.
class PathSweeper {
public:
    /// Notes the bodies that will move further than their sweep threshold in a step of `seconds`.
    void before(const std::vector<std::unique_ptr<PhysicsObject>>& objects, float seconds);
    /// Sweeps the paths of the step just taken; pairs `contacts` saw touching already are passed.
    const std::vector<PathStrike>& after(btDiscreteDynamicsWorld& dynamics, const ContactCollector& contacts);

private:
    struct Start {
        PhysicsObject* entry;
        btTransform from;
    };
    std::vector<Start> starts_;
    std::vector<PathStrike> strikes_;
};

} // namespace engine::internal
