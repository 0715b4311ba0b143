/*
 * Spreads one total mass over the rigid bodies below this object, then gives them common damping
 * and the character joints common limit angles. Bodies are gathered into a list first because each
 * share depends on their number; joints need no count and are changed as they are visited.
 */
#include "ragdoll/RagdollStabilizer.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/RigidBody.h"

namespace game {
namespace {

// Only the angle changes; the limit's bounciness and contact distance stay.
engine::JointLimit withAngle(engine::JointLimit limit, float angle) {
    limit.angle = angle;
    return limit;
}

} // namespace

// Values are set, not accumulated, so a second call gives the same result unless the bodies or
// fields have changed.
void RagdollStabilizer::StabilizeRagdoll() {
    // Hidden parts count too: a part shown later must not carry a mass share meant for the others.
    constexpr bool includeInactive = true;
    std::vector<engine::RigidBody*> bodies = object().findAllInChildren<engine::RigidBody>(includeInactive);
    if (!bodies.empty())
        for (engine::RigidBody* body : bodies) {
            // With the default 70 and 14 bodies, each gets 5. The size is cast to float to keep
            // fractional shares.
            body->setMass(totalMass / static_cast<float>(bodies.size()));
            body->setDamping(drag, angularDrag);
        }
    object().forEachInChildren<engine::CharacterJoint>(
        [&](engine::CharacterJoint* joint) {
            // Each limit is read from the joint, given its new angle and written back, which keeps
            // the joint's other limit settings.
            joint->setLowTwistLimit(withAngle(joint->lowTwistLimit(), lowTwistLimit));
            joint->setHighTwistLimit(withAngle(joint->highTwistLimit(), highTwistLimit));
            joint->setSwing1Limit(withAngle(joint->swing1Limit(), swing1Limit));
            joint->setSwing2Limit(withAngle(joint->swing2Limit(), swing2Limit));
        },
        includeInactive);
    // Logged even when the subtree holds no bodies or joints.
    engine::Log::info("Ragdoll stabilized with optimized settings.");
}

void RagdollStabilizer::registerType() {
    engine::TypeRegistry::instance()
        .add<RagdollStabilizer>("RagdollStabilizer")
        .ENGINE_FIELD(totalMass)
        .ENGINE_FIELD(drag)
        .ENGINE_FIELD(angularDrag)
        .ENGINE_FIELD(lowTwistLimit)
        .ENGINE_FIELD(highTwistLimit)
        .ENGINE_FIELD(swing1Limit)
        .ENGINE_FIELD(swing2Limit);
}

} // namespace game
