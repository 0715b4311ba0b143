#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {
class RigidBody;
} // namespace engine

namespace game {

// A wall of bricks held in place until a hit on any brick lets them all fall.
class brickallrb : public engine::Component {
public:
    std::vector<engine::Ref<engine::RigidBody>> rb;

    /// Hands every brick to physics, in array order.
    void releaseBricks();

    static void registerType();
};

} // namespace game
