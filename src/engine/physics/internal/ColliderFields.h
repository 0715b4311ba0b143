#pragma once

#include "engine/TypeRegistry.h"
#include "engine/physics/Collider.h"

namespace engine {

/// Registers the fields every collider type shares.
template <class C>
void registerColliderFields(TypeBuilder<C>& builder) {
    builder.field("trigger", static_cast<bool C::*>(&Collider::trigger_))
        .field("center", static_cast<glm::vec3 C::*>(&Collider::center_));
}

} // namespace engine
