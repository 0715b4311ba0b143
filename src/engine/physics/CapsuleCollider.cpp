/*
 * Holds a capsule's radius, height and axis, describes them to physics as a shape, and reports
 * each change through shapeChanged().
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/internal/ColliderFields.h"

namespace engine {

void CapsuleCollider::registerType(TypeRegistry& registry) {
    auto builder = registry.add<CapsuleCollider>("CapsuleCollider");
    registerColliderFields(builder);
    builder.ENGINE_MEMBER_FIELD(radius).ENGINE_MEMBER_FIELD(height).ENGINE_MEMBER_FIELD(axis);
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

// The height includes both caps, so the default 2 with radius 0.5 leaves a straight part of 1.
void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setAxis(int axis) {
    axis_ = axis;
    shapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    return {.kind = ColliderShape::Kind::Capsule, .radius = radius_, .height = height_, .axis = axis_};
}

} // namespace engine
