#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/physics/RigidBody.h"

#include <glm/glm.hpp>

namespace engine {

namespace internal {
struct JointRecord;
}

// A link between the rigid body on this object and a connected body (or the world, for the
// joints that allow it). The two bodies of a joint do not collide with each other. Changes take
// effect at the next physics step.
class Joint : public Component {
public:
    Joint() = default;
    // A joint's constraint ties two bodies' records; it is made anew, never copied over.
    Joint& operator=(const Joint&) = delete;

    void onActivated() override;
    void onDeactivated() override;

    /// The body linked to this object's body, or none.
    RigidBody* connectedBody() const { return connectedBody_.get(); }
    /// Links this object's body to `body` (none: to nothing, or the world for character joints).
    void connect(RigidBody* body);
    /// Unlinks the connected body.
    void release() { connect(nullptr); }
    /// Where the joint sits, in this object's local space.
    glm::vec3 anchor() const { return anchor_; }
    void setAnchor(const glm::vec3& anchor);

protected:
    /// Has the physics world rebuild the link before the next step.
    void changed();

    Ref<RigidBody> connectedBody_;
    glm::vec3 anchor_{0.0f};

private:
    friend class PhysicsWorld;
    internal::JointRecord* record_ = nullptr;
};

} // namespace engine
