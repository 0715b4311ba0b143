#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere collider centred on `center`.
class SphereCollider : public Collider {
public:
    /// Registers the type and its fields for the data files.
    static void registerType(TypeRegistry& registry);

    /// Radius in local units (the largest axis of the object's scale applies).
    float radius() const { return radius_; }
    void setRadius(float radius);
    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
