/*
 * Registers a spring joint's fields and stores edits to its connected anchor and spring, calling
 * changed after each edit.
 */
#include "engine/physics/SpringJoint.h"

#include "engine/TypeRegistry.h"

namespace engine {

void SpringJoint::registerType(TypeRegistry& registry) {
    registry.add<SpringJoint>("SpringJoint")
        .ENGINE_MEMBER_FIELD(connectedBody)
        .ENGINE_MEMBER_FIELD(anchor)
        .ENGINE_MEMBER_FIELD(connectedAnchor)
        .ENGINE_MEMBER_FIELD(spring)
        .ENGINE_MEMBER_FIELD(damper);
}

void SpringJoint::setConnectedAnchor(const glm::vec3& anchor) {
    connectedAnchor_ = anchor;
    changed();
}

// Both values are set before the single changed call, so the pair is reported together.
void SpringJoint::setSpring(float spring, float damper) {
    spring_ = spring;
    damper_ = damper;
    changed();
}

} // namespace engine
