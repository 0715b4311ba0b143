/*
 * Adds the frame's stages to the host and hands it those it uses by name.
 */
#include "app/EngineHost.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PoseInterpolation.h"
#include "engine/services/MainThreadStage.h"
#include "engine/ui/UiEvents.h"

namespace app {

EngineHost::EngineHost(engine::KeyValueStore& store, engine::SceneSource* scenes, std::uint32_t seed)
    : Host(store, scenes, seed) {
    setUi(addStage<engine::UiEvents>(*this));
    // Added ahead of the physics, with its StepEnd after it; both work on the same drawnPoses.
    auto& drawnPoses = addStage<engine::PoseInterpolation>();
    setPhysics(addStage<engine::PhysicsWorld>(*this));
    addStage<engine::PoseInterpolation::StepEnd>(drawnPoses);
    setMainThread(addStage<engine::services::MainThreadStage>());
    setAnimations(library.get());
}

} // namespace app
