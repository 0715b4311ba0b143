#pragma once

#include "engine/Host.h"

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

// A host with the systems every run of the game has in its frame: the UI events, the physics and
// the queue of work handed to the main thread. Its animation reads the shipped content until it
// is given another library.
class EngineHost : private ShippedAnimations, public engine::Host {
public:
    EngineHost(engine::KeyValueStore& store, engine::SceneSource* scenes, std::uint32_t seed = 5489u);
};

} // namespace app
