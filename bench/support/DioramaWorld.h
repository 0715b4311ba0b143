#pragma once

#include "app/EngineHost.h"
#include "engine/KeyValueStore.h"
#include "support/PhysicsDiorama.h"

#include <filesystem>

namespace bench_support {

// The engine's side of the physics benchmarks: a headless world holding a diorama, stepped one
// fixed physics step per frame.
struct DioramaWorld {
    static constexpr float step = 0.02f;

    explicit DioramaWorld(const std::filesystem::path& storeFile) : store(storeFile), world(store, nullptr) {}

    void build(const testing_support::Diorama& diorama) {
        scene = testing_support::buildDiorama(world, diorama);
    }
    /// Destroys every object of the diorama.
    void clear();
    /// Keeps every body awake, as the benchmarks do on both sides.
    void wakeAll();
    /// One frame of one fixed step: physics ticks, the step, its contacts, then animation.
    void tick() { world.advanceFrame(step); }

    engine::KeyValueStore store;
    app::EngineHost world;
    testing_support::DioramaScene scene;
};

} // namespace bench_support
