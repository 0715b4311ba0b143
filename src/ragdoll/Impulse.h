#pragma once

#include "engine/physics/RigidBody.h"

#include <glm/glm.hpp>

namespace game::impulse {

// Hit reactions push along fixed world axes, whatever the striker's direction.
inline constexpr glm::vec3 forward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 up{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 down{0.0f, -1.0f, 0.0f};

/// One impulse of `magnitude` along the world axis `axis`.
inline void push(engine::RigidBody& body, glm::vec3 axis, float magnitude) {
    body.addForce(axis * magnitude, engine::ForceMode::Impulse);
}

} // namespace game::impulse
