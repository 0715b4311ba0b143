#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// A spring pulling this object's anchor toward the connected body's anchor, as a drag handle does.
// Unconnected, it pulls nothing. Its object needs a rigid body (a kinematic one for a handle).
class SpringJoint : public Joint {
public:
    /// Registers the type and its fields for the data files.
    static void registerType(TypeRegistry& registry);

    /// Where the spring holds the connected body, in that body's local space.
    glm::vec3 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(const glm::vec3& anchor);
    /// Stiffness in newtons per metre.
    float spring() const { return spring_; }
    /// Damping in newton-seconds per metre.
    float damper() const { return damper_; }
    void setSpring(float spring, float damper);

private:
    friend class PhysicsWorld;

    glm::vec3 connectedAnchor_{0.0f};
    float spring_ = 10.0f;
    float damper_ = 0.2f;
};

} // namespace engine
