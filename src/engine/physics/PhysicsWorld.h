#pragma once

#include "engine/FrameStage.h"
#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class CharacterJoint;
class Collider;
class Host;
class Joint;
class SceneObject;
namespace internal {
struct BulletWorldAccess;
struct PhysicsObject;
} // namespace internal

// The physics of one world. Each fixed step it brings kinematic bodies and static colliders to
// their objects' poses, advances the simulation once, writes dynamic bodies' poses back and queues
// contact-begin and trigger-enter to both parties with the world. A pair is reported when it
// starts touching, not again while it stays in touch. Layers decide which pairs may touch (every
// pair by default); casts take a layer mask and see the state of the last step.
class PhysicsWorld : public FrameStage {
public:
    /// Solver passes per step: enough for ragdoll joints to hold their limits when limbs strike.
    static constexpr int solverIterations = 20;

    explicit PhysicsWorld(Host& host);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    StageSlot slot() const override { return StageSlot::Physics; }
    /// Takes one fixed step.
    void run(Host& host) override;
    /// Advances the simulation by one step of `seconds` and queues the contacts it found.
    void step(float seconds);

    /// Gravity in metres per second squared.
    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& gravity);
    /// Whether objects on layers `a` and `b` may touch.
    bool layersCollide(int a, int b) const;
    /// Lets objects on layers `a` and `b` touch, or keeps them apart.
    void setLayersCollide(int a, int b, bool collide);
    /// The layers that objects on `layer` may touch.
    LayerMask collisionMask(int layer) const { return matrix_[layer]; }

    /// The closest collider along a ray from `origin` in `direction` within `maxDistance`, on the
    /// layers of `mask`; triggers are not hit.
    std::optional<CastHit> rayCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                   LayerMask mask = allLayers);
    /// Every collider along the ray, nearest first, into `hits` (cleared first); returns the count.
    int rayCastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                   std::vector<CastHit>& hits);
    /// The first collider a sphere of `radius` meets moving from `origin` along `direction`.
    std::optional<CastHit> sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                      float maxDistance, LayerMask mask = allLayers);
    /// Every collider the moving sphere meets, nearest first, into `hits`; returns the count.
    int sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                      LayerMask mask, std::vector<CastHit>& hits);

    /// Records colliders, contacts and casts as lines for the debug view.
    void setDebugView(bool on);
    bool debugView() const { return debugView_; }
    /// The debug lines of the colliders and contacts now and the casts since the last call.
    const std::vector<DebugLine>& takeDebugLines();

    /// Files the bodies and colliders at and below `subtree`, just given another parent, anew at
    /// the next step or cast.
    void reparented(SceneObject& subtree) override;

    /// Calls `visit` with the object of every dynamic body in the world, parents before children.
    void forEachDynamicObject(const std::function<void(SceneObject&)>& visit) const;
    /// How many bodies, static colliders and triggers Bullet holds.
    int objectCount() const;
    /// Real seconds spent inside Bullet's own step since the world was made, for measurements
    /// that set the rest of a frame against it.
    double bulletStepSeconds() const { return bulletStepSeconds_; }

private:
    friend class RigidBody;
    friend class Collider;
    friend class Joint;
    friend class CharacterJoint;
    friend struct internal::BulletWorldAccess;
    struct Impl;

    void add(RigidBody& body);
    void remove(RigidBody& body);
    void park(internal::PhysicsObject& entry);
    void discard(RigidBody& body);
    void unpark(internal::PhysicsObject& entry);
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(Joint& joint);
    void remove(Joint& joint);
    void markChanged(Collider& collider);
    void markChanged(Joint& joint);
    void applySettings(RigidBody& body);
    void applyKinematic(RigidBody& body);
    void applyLimits(CharacterJoint& joint);
    glm::vec3 jointAngles(const CharacterJoint& joint) const;
    void refresh();
    void refreshDue();
    void markPlacementsDue(SceneObject& subtree);
    void rebuildDirty();
    void placeCollider(Collider& collider);
    void unplace(Collider& collider);
    void rebuild(internal::PhysicsObject& entry);
    void followMeshes();
    void followPoses();
    void writePoses();

    std::unique_ptr<Impl> impl_;
    std::array<LayerMask, physicsLayerCount> matrix_;
    bool debugView_ = false;
    double bulletStepSeconds_ = 0.0;
};

} // namespace engine
