#pragma once

#include "engine/TypeRegistry.h"
#include "engine/physics/Collider.h"

namespace engine {

/// Registers the fields every collider type shares.
template <class C> void registerColliderFields(TypeBuilder<C>& builder) {
    builder
        .field(
            "trigger", [](auto& self) -> auto& { return self.trigger_; })
        .field(
            "center", [](auto& self) -> auto& { return self.center_; });
}

} // namespace engine
