#include "engine/physics/CharacterJoint.h"

#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void CharacterJoint::registerType(TypeRegistry& registry) {
    registry.add<CharacterJoint>("CharacterJoint")
        .field(
            "connectedBody", [](auto& self) -> auto& { return self.connectedBody_; })
        .field(
            "anchor", [](auto& self) -> auto& { return self.anchor_; })
        .field(
            "axis", [](auto& self) -> auto& { return self.axis_; })
        .field(
            "swingAxis", [](auto& self) -> auto& { return self.swingAxis_; })
        .field(
            "lowTwistLimit", [](auto& self) -> auto& { return self.lowTwist_; })
        .field(
            "highTwistLimit", [](auto& self) -> auto& { return self.highTwist_; })
        .field(
            "swing1Limit", [](auto& self) -> auto& { return self.swing1_; })
        .field(
            "swing2Limit", [](auto& self) -> auto& { return self.swing2_; });
}

void CharacterJoint::setAxes(const glm::vec3& axis, const glm::vec3& swingAxis) {
    axis_ = axis;
    swingAxis_ = swingAxis;
    changed();
}

void CharacterJoint::setLowTwistLimit(const JointLimit& limit) {
    lowTwist_ = limit;
    world().physics().applyLimits(*this);
}

void CharacterJoint::setHighTwistLimit(const JointLimit& limit) {
    highTwist_ = limit;
    world().physics().applyLimits(*this);
}

void CharacterJoint::setSwing1Limit(const JointLimit& limit) {
    swing1_ = limit;
    world().physics().applyLimits(*this);
}

void CharacterJoint::setSwing2Limit(const JointLimit& limit) {
    swing2_ = limit;
    world().physics().applyLimits(*this);
}

glm::vec3 CharacterJoint::angles() const {
    return world().physics().jointAngles(*this);
}

} // namespace engine
