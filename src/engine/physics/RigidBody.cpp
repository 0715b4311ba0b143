/*
 * Keeps a body's settings in plain fields and passes them, with velocities, forces and sleep
 * requests, to its Bullet body through the record entry_. Setters store the value first and tell
 * the physics world only when there is a record. Calls that read or change motion test entry_ and
 * then go through ready, which brings the world's pending work up to date before the Bullet body
 * is used. Velocity changes, pushes and sleep do nothing on a kinematic body or on one without a
 * record.
 */
#include "engine/physics/RigidBody.h"

#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsObject.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

using internal::toBullet;
using internal::toGlm;

void RigidBody::registerType(TypeRegistry& registry) {
    registry.add<RigidBody>("RigidBody")
        .ENGINE_MEMBER_FIELD(mass)
        .ENGINE_MEMBER_FIELD(linearDamping)
        .ENGINE_MEMBER_FIELD(angularDamping)
        .ENGINE_MEMBER_FIELD(kinematic)
        .ENGINE_MEMBER_FIELD(usesGravity)
        .ENGINE_MEMBER_FIELD(frozen);
}

// A body freed while it waits in a pool (or with its world) takes its kept record with it.
RigidBody::~RigidBody() {
    if (entry_)
        world().physics().discard(*this);
}

// entry_ is left out on purpose: the destructor discards the record it finds there, so two bodies
// must not hold the same one.
RigidBody& RigidBody::operator=(const RigidBody& other) {
    Component::operator=(other);
    mass_ = other.mass_;
    linearDamping_ = other.linearDamping_;
    angularDamping_ = other.angularDamping_;
    kinematic_ = other.kinematic_;
    usesGravity_ = other.usesGravity_;
    frozen_ = other.frozen_;
    return *this;
}

// Bodies and colliders are put together at the next step; a body used before then is put
// together at once, so that it has its shape and mass.
internal::PhysicsObject* RigidBody::ready() const {
    // Callers test entry_ beforehand and use the result unchecked, so the refresh must leave this
    // body with its record.
    world().physics().refreshDue();
    return entry_;
}

void RigidBody::onActivated() {
    world().physics().add(*this);
}

void RigidBody::onDeactivated() {
    world().physics().remove(*this);
}

void RigidBody::setMass(float mass) {
    mass_ = mass;
    if (entry_)
        world().physics().applySettings(*this);
}

void RigidBody::setDamping(float linear, float angular) {
    linearDamping_ = linear;
    angularDamping_ = angular;
    if (entry_)
        world().physics().applySettings(*this);
}

void RigidBody::setKinematic(bool kinematic) {
    // Setting the same value again returns here, so applyKinematic runs only on a real switch.
    if (kinematic_ == kinematic)
        return;
    kinematic_ = kinematic;
    if (entry_)
        world().physics().applyKinematic(*this);
}

void RigidBody::setUsesGravity(bool usesGravity) {
    usesGravity_ = usesGravity;
    if (entry_)
        world().physics().applySettings(*this);
}

void RigidBody::setFrozen(int freezeBits) {
    frozen_ = freezeBits;
    if (entry_)
        world().physics().applySettings(*this);
}

glm::vec3 RigidBody::velocity() const {
    return entry_ ? toGlm(ready()->rigid()->getLinearVelocity()) : glm::vec3(0.0f);
}

void RigidBody::setVelocity(const glm::vec3& velocity) {
    if (!entry_ || kinematic_)
        return;
    ready()->rigid()->setLinearVelocity(toBullet(velocity));
    // Bullet does not move a sleeping body, so without this the new velocity would have no effect
    // until something else woke it.
    ready()->rigid()->activate(true);
}

glm::vec3 RigidBody::angularVelocity() const {
    return entry_ ? toGlm(ready()->rigid()->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::setAngularVelocity(const glm::vec3& angularVelocity) {
    if (!entry_ || kinematic_)
        return;
    ready()->rigid()->setAngularVelocity(toBullet(angularVelocity));
    ready()->rigid()->activate(true);
}

// Force and Acceleration add to the force Bullet gathers for the next step, while Impulse and
// VelocityChange alter the velocity at once.
void RigidBody::addForce(const glm::vec3& force, ForceMode mode) {
    if (!entry_ || kinematic_)
        return;
    btRigidBody& rigid = *ready()->rigid();
    btVector3 value = toBullet(force);
    switch (mode) {
    case ForceMode::Force:
        rigid.applyCentralForce(value);
        break;
    case ForceMode::Acceleration:
        // Dividing by the inverse mass multiplies by the mass, which Bullet divides out again. At
        // 4 kg the inverse is 0.25, so an acceleration of 3 becomes a force of 12.
        rigid.applyCentralForce(value / rigid.getInvMass());
        break;
    case ForceMode::Impulse:
        rigid.applyCentralImpulse(value);
        break;
    case ForceMode::VelocityChange:
        // setLinearVelocity does not apply the linear factor as Bullet's impulse calls do, so it
        // is applied here. A factor of (1, 0, 1) drops the y part of the change.
        rigid.setLinearVelocity(rigid.getLinearVelocity() + value * rigid.getLinearFactor());
        break;
    }
    rigid.activate(true);
}

void RigidBody::addForceAtPoint(const glm::vec3& force, const glm::vec3& point, ForceMode mode) {
    if (!entry_ || kinematic_)
        return;
    btRigidBody& rigid = *ready()->rigid();
    // Bullet wants the point as an offset from the centre of mass along world axes, not as a world
    // position.
    btVector3 arm = toBullet(point) - rigid.getCenterOfMassPosition();
    btVector3 value = toBullet(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange)
        value /= rigid.getInvMass();
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        rigid.applyForce(value, arm);
    else
        rigid.applyImpulse(value, arm);
    rigid.activate(true);
}

void RigidBody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (!entry_ || kinematic_)
        return;
    btRigidBody& rigid = *ready()->rigid();
    btVector3 value = toBullet(torque);
    // Mass-free modes turn the body as if its inertia were one in every direction.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange)
        value = rigid.getInvInertiaTensorWorld().inverse() * value;
    // Bullet multiplies by the inverse inertia on its side, which cancels the inertia multiplied
    // in above for the mass-free modes.
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        rigid.applyTorque(value);
    else
        rigid.applyTorqueImpulse(value);
    rigid.activate(true);
}

bool RigidBody::sleeping() const {
    // A body that is merely slowing towards rest has another activation state and still counts as
    // awake.
    return entry_ && ready()->rigid()->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::sleep() {
    if (!entry_ || kinematic_)
        return;
    btRigidBody& rigid = *ready()->rigid();
    // The velocities are cleared first, or the body would carry on with its old motion once woken.
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    rigid.setActivationState(ISLAND_SLEEPING);
}

void RigidBody::wakeUp() {
    if (entry_)
        ready()->rigid()->activate(true);
}

} // namespace engine
