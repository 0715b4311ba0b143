/*
 * Holds a box's edge lengths, describes them to physics as a shape, and reports a new size through
 * shapeChanged() so that the shape is rebuilt.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/internal/ColliderFields.h"

namespace engine {

void BoxCollider::registerType(TypeRegistry& registry) {
    auto builder = registry.add<BoxCollider>("BoxCollider");
    registerColliderFields(builder);
    builder.ENGINE_MEMBER_FIELD(size);
}

void BoxCollider::setSize(const glm::vec3& size) {
    size_ = size;
    shapeChanged();
}

ColliderShape BoxCollider::shape() const {
    return {.kind = ColliderShape::Kind::Box, .size = size_};
}

} // namespace engine
