#include "engine/physics/SpringJoint.h"

#include "engine/TypeRegistry.h"

namespace engine {

void SpringJoint::registerType(TypeRegistry& registry) {
    registry.add<SpringJoint>("SpringJoint")
        .field("connectedBody", static_cast<Ref<RigidBody> SpringJoint::*>(&SpringJoint::connectedBody_))
        .field("anchor", static_cast<glm::vec3 SpringJoint::*>(&SpringJoint::anchor_))
        .field("connectedAnchor", &SpringJoint::connectedAnchor_)
        .field("spring", &SpringJoint::spring_)
        .field("damper", &SpringJoint::damper_);
}

void SpringJoint::setConnectedAnchor(const glm::vec3& anchor) {
    connectedAnchor_ = anchor;
    changed();
}

void SpringJoint::setSpring(float spring, float damper) {
    spring_ = spring;
    damper_ = damper;
    changed();
}

} // namespace engine
