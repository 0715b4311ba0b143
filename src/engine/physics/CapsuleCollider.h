#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule collider centred on `center`, lying along one local axis.
class CapsuleCollider : public Collider {
public:
    /// Registers the type and its fields for the data files.
    static void registerType(TypeRegistry& registry);

    /// Radius of the caps and the body, in local units.
    float radius() const { return radius_; }
    void setRadius(float radius);
    /// Length from end to end, caps included, in local units.
    float height() const { return height_; }
    void setHeight(float height);
    /// The axis it lies along: 0 x, 1 y, 2 z.
    int axis() const { return axis_; }
    void setAxis(int axis);
    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int axis_ = 1;
};

} // namespace engine
