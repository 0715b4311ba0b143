#pragma once

#include "engine/TypeRegistry.h"
#include "engine/physics/Collider.h"

namespace engine {

/// Registers the fields every collider type shares.
template <class C> void registerColliderFields(TypeBuilder<C>& builder) {
    builder.ENGINE_MEMBER_FIELD(trigger).ENGINE_MEMBER_FIELD(center);
}

} // namespace engine
