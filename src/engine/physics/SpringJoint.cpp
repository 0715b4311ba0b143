#include "engine/physics/SpringJoint.h"

#include "engine/TypeRegistry.h"

namespace engine {

void SpringJoint::registerType(TypeRegistry& registry) {
    registry.add<SpringJoint>("SpringJoint")
        .field(
            "connectedBody", [](auto& self) -> auto& { return self.connectedBody_; })
        .field(
            "anchor", [](auto& self) -> auto& { return self.anchor_; })
        .field(
            "connectedAnchor", [](auto& self) -> auto& { return self.connectedAnchor_; })
        .field(
            "spring", [](auto& self) -> auto& { return self.spring_; })
        .field(
            "damper", [](auto& self) -> auto& { return self.damper_; });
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
