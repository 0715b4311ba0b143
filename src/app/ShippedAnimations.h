#pragma once

#include <memory>

namespace engine {
class AnimationLibrary;
}

namespace app {

// The shipped content's clips and controllers, parsed for one world alone. A base of EngineHost
// ahead of the world, so that it outlives the world as the world's animation needs.
struct ShippedAnimations {
    ShippedAnimations();
    ~ShippedAnimations();
    std::unique_ptr<engine::AnimationLibrary> library;
};

} // namespace app
