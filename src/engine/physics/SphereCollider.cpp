/*
 * Describes a sphere to the collider base: shape builds the description afresh from radius_, and
 * setRadius stores the new value before it reports the change through shapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/internal/ColliderFields.h"

namespace engine {

void SphereCollider::registerType(TypeRegistry& registry) {
    auto builder = registry.add<SphereCollider>("SphereCollider");
    registerColliderFields(builder);
    builder.ENGINE_MEMBER_FIELD(radius);
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

ColliderShape SphereCollider::shape() const {
    return {.kind = ColliderShape::Kind::Sphere, .radius = radius_};
}

} // namespace engine
