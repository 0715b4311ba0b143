#pragma once

#include "engine/Component.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

class Mesh;
class TypeRegistry;
template <class T> class TypeBuilder;
namespace internal {
struct PhysicsObject;
}

// The outline physics gives a collider, in the collider's own units (before its object's scale).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    glm::vec3 size{1.0f}; // box: full edge lengths
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule: end to end, caps included
    int axis = 1;         // capsule: 0 x, 1 y, 2 z
    const Mesh* mesh = nullptr;
    bool convex = false; // mesh: its convex hull rather than its triangles

    bool operator==(const ColliderShape&) const = default;
};

// Something that touches: part of its rigid body's shape (the body on its object or its nearest
// ancestor), or a static obstacle when there is none. A trigger reports entries instead of
// touching. Switching the component off takes it out of the physics world.
class Collider : public Component {
public:
    Collider() = default;
    /// Copies the settings; the collider's place in the physics world stays its own.
    Collider& operator=(const Collider& other);

    void onActivated() override;
    void onDeactivated() override;

    /// Whether it reports entries to triggers instead of touching.
    bool trigger() const { return trigger_; }
    void setTrigger(bool trigger);
    /// Offset of the shape's centre from the object, in local units.
    glm::vec3 center() const { return center_; }
    void setCenter(const glm::vec3& center);
    /// The outline, as the physics world builds it.
    virtual ColliderShape shape() const = 0;

protected:
    /// Has the physics world rebuild the shape before the next step.
    void shapeChanged();

    bool trigger_ = false;
    glm::vec3 center_{0.0f};

private:
    friend class PhysicsWorld;
    template <class C> friend void registerColliderFields(TypeBuilder<C>& builder);
    internal::PhysicsObject* entry_ = nullptr;
    bool placementDue_ = false; // its nearest body may have changed since it was placed
    std::uint64_t addedAt_ = 0; // when physics last took it in, 0 while it is out
};

} // namespace engine
