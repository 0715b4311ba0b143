#pragma once

#include "engine/Component.h"
#include "engine/physics/PhysicsTypes.h"

#include <glm/glm.hpp>

namespace engine {

class TypeRegistry;
namespace internal {
struct PhysicsObject;
}

// A body the physics world moves. Dynamic bodies are moved by forces, contacts and joints and
// write their pose back after every step; kinematic bodies follow their object's pose (the
// animation) and push dynamic ones aside. Its shape is made of the colliders on its object and on
// descendants that have no rigid body of their own; its centre of mass is its object's origin.
// Switching kinematic on or off keeps the body where its object stands, so it does not jump.
class RigidBody : public Component {
public:
    /// Registers the type and its fields for the data files.
    static void registerType(TypeRegistry& registry);

    RigidBody() = default;
    ~RigidBody() override;
    /// Copies the settings; the body's record in the physics world stays its own.
    RigidBody& operator=(const RigidBody& other);

    void onActivated() override;
    void onDeactivated() override;

    /// Mass in kilograms.
    float mass() const { return mass_; }
    void setMass(float mass);
    /// Linear damping: the share of velocity lost per second.
    float linearDamping() const { return linearDamping_; }
    /// Angular damping: the share of angular velocity lost per second.
    float angularDamping() const { return angularDamping_; }
    void setDamping(float linear, float angular);
    /// Whether the body follows its object's pose instead of being moved by physics.
    bool kinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    /// Whether gravity pulls the body.
    bool usesGravity() const { return usesGravity_; }
    void setUsesGravity(bool usesGravity);
    /// The frozen motions, as bits of Freeze.
    int frozen() const { return frozen_; }
    void setFrozen(int freezeBits);

    /// Velocity in metres per second, world space.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    /// Angular velocity in radians per second, world space.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& angularVelocity);
    /// Pushes the body at its centre; continuous modes act during the next physics step.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Pushes the body at a world point, which also turns it.
    void addForceAtPoint(const glm::vec3& force, const glm::vec3& point, ForceMode mode = ForceMode::Force);
    /// Turns the body; continuous modes act during the next physics step.
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    /// Whether the body rests and is left out of the simulation until something wakes it.
    bool sleeping() const;
    /// Lets the body rest until something touches or pushes it.
    void sleep();
    /// Brings a resting body back into the simulation.
    void wakeUp();

    /// The physics world's record of this body, while it is in the world.
    internal::PhysicsObject* physicsEntry() const { return entry_; }

private:
    friend class PhysicsWorld;
    internal::PhysicsObject* ready() const;

    float mass_ = 1.0f;
    float linearDamping_ = 0.0f;
    float angularDamping_ = 0.05f;
    bool kinematic_ = false;
    bool usesGravity_ = true;
    int frozen_ = Freeze::None;
    internal::PhysicsObject* entry_ = nullptr;
};

} // namespace engine
