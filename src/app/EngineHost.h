#pragma once

#include "app/ShippedAnimations.h"
#include "engine/Host.h"

namespace app {

// A host with the systems every run of the game has in its frame: the UI events, the physics with
// the placements its steps give drawing, and the queue of work handed to the main thread. Its animation reads
// the shipped content until it is given another library.
class EngineHost : private ShippedAnimations, public engine::Host {
public:
    EngineHost(engine::KeyValueStore& store, engine::SceneSource* scenes, std::uint32_t seed = 5489u);
};

} // namespace app
