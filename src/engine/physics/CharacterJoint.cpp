#include "engine/physics/CharacterJoint.h"

#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// A limit in data: {"angle": degrees, "bounciness": 0..1, "contactDistance": degrees}.
template <>
struct FieldCodec<JointLimit> : PlainCodec<JointLimit> {
    static std::optional<JointLimit> decode(const nlohmann::json& data, DecodeContext& context) {
        JointLimit limit;
        bool fits = data.is_object();
        for (auto entry = data.begin(); fits && entry != data.end(); ++entry) {
            fits = entry.value().is_number();
            float value = fits ? entry.value().get<float>() : 0.0f;
            if (entry.key() == "angle")
                limit.angle = value;
            else if (entry.key() == "bounciness")
                limit.bounciness = value;
            else if (entry.key() == "contactDistance")
                limit.contactDistance = value;
            else
                fits = false;
        }
        if (fits)
            return limit;
        context.fail("expected {\"angle\": degrees, \"bounciness\": number, \"contactDistance\": number}");
        return std::nullopt;
    }
};

void CharacterJoint::registerType(TypeRegistry& registry) {
    registry.add<CharacterJoint>("CharacterJoint")
        .field("connectedBody", static_cast<Ref<RigidBody> CharacterJoint::*>(&CharacterJoint::connectedBody_))
        .field("anchor", static_cast<glm::vec3 CharacterJoint::*>(&CharacterJoint::anchor_))
        .field("axis", &CharacterJoint::axis_)
        .field("swingAxis", &CharacterJoint::swingAxis_)
        .field("lowTwistLimit", &CharacterJoint::lowTwist_)
        .field("highTwistLimit", &CharacterJoint::highTwist_)
        .field("swing1Limit", &CharacterJoint::swing1_)
        .field("swing2Limit", &CharacterJoint::swing2_);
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

glm::vec3 CharacterJoint::angles() const { return world().physics().jointAngles(*this); }

} // namespace engine
