#pragma once

#include "engine/physics/Joint.h"
#include "engine/physics/JointLimit.h"

namespace engine {

// A ball joint with limits, as between the bones of a ragdoll: it twists about `axis` between the
// low and high twist limits and swings about `swingAxis` (swing 1) and the axis at right angles to
// both (swing 2) up to the swing limits either way. Without a connected body it holds its body to
// the world.
class CharacterJoint : public Joint {
public:
    /// The share of a limit's overshoot taken back in each step.
    static constexpr float limitFirmness = 1.0f;

    /// Registers the type and its fields for the data files.
    static void registerType(TypeRegistry& registry);

    /// The twist axis, in this object's local space.
    glm::vec3 axis() const { return axis_; }
    /// The first swing axis, in this object's local space.
    glm::vec3 swingAxis() const { return swingAxis_; }
    void setAxes(const glm::vec3& axis, const glm::vec3& swingAxis);
    JointLimit lowTwistLimit() const { return lowTwistLimit_; }
    JointLimit highTwistLimit() const { return highTwistLimit_; }
    JointLimit swing1Limit() const { return swing1Limit_; }
    JointLimit swing2Limit() const { return swing2Limit_; }
    void setLowTwistLimit(const JointLimit& limit);
    void setHighTwistLimit(const JointLimit& limit);
    void setSwing1Limit(const JointLimit& limit);
    void setSwing2Limit(const JointLimit& limit);

    /// The joint's present twist, swing 1 and swing 2 angles in degrees, measured from the pose
    /// the bodies had when the joint was made.
    glm::vec3 angles() const;

private:
    friend class PhysicsWorld;

    glm::vec3 axis_{1.0f, 0.0f, 0.0f};
    glm::vec3 swingAxis_{0.0f, 1.0f, 0.0f};
    JointLimit lowTwistLimit_{-20.0f};
    JointLimit highTwistLimit_{70.0f};
    JointLimit swing1Limit_{40.0f};
    JointLimit swing2Limit_{40.0f};
};

} // namespace engine
