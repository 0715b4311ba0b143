/*
 * Keeps a ball joint's axes and limits and passes changes on to the physics world by two routes.
 * New axes go through changed(), which has the link rebuilt, while a new limit is stored first and
 * then applied by physics from this joint. Angles are asked of physics on each call and not kept
 * here.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void CharacterJoint::registerType(TypeRegistry& registry) {
    registry.add<CharacterJoint>("CharacterJoint")
        .ENGINE_MEMBER_FIELD(connectedBody)
        .ENGINE_MEMBER_FIELD(anchor)
        .ENGINE_MEMBER_FIELD(axis)
        .ENGINE_MEMBER_FIELD(swingAxis)
        .ENGINE_MEMBER_FIELD(lowTwistLimit)
        .ENGINE_MEMBER_FIELD(highTwistLimit)
        .ENGINE_MEMBER_FIELD(swing1Limit)
        .ENGINE_MEMBER_FIELD(swing2Limit);
}

// Both axes are taken together, so the link is never marked for rebuilding with one new axis and
// one old.
void CharacterJoint::setAxes(const glm::vec3& axis, const glm::vec3& swingAxis) {
    axis_ = axis;
    swingAxis_ = swingAxis;
    changed();
}

void CharacterJoint::setLowTwistLimit(const JointLimit& limit) {
    lowTwistLimit_ = limit;
    world().physics().applyLimits(*this);
}

void CharacterJoint::setHighTwistLimit(const JointLimit& limit) {
    highTwistLimit_ = limit;
    world().physics().applyLimits(*this);
}

void CharacterJoint::setSwing1Limit(const JointLimit& limit) {
    swing1Limit_ = limit;
    world().physics().applyLimits(*this);
}

void CharacterJoint::setSwing2Limit(const JointLimit& limit) {
    swing2Limit_ = limit;
    world().physics().applyLimits(*this);
}

glm::vec3 CharacterJoint::angles() const {
    return world().physics().jointAngles(*this);
}

} // namespace engine
