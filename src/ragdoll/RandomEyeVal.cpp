/*
 * Starts a routine on the first frame that sets a random blend shape weight, waits, and repeats.
 */
#include "ragdoll/RandomEyeVal.h"

#include "engine/Random.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace game {

void RandomEyeVal::onFirstFrame() {
    startRoutine(RandomAssign());
}

engine::Routine RandomEyeVal::RandomAssign() {
    // The loop has no exit, so the wait at its end is what hands control back to the engine.
    while (true) {
        randomval = static_cast<float>(world().random().range(0, 100));
        skinnedMeshRenderer->setBlendShapeWeight(0, randomval);
        co_await engine::Routine::seconds(WaitTime);
    }
}

void RandomEyeVal::registerType() {
    engine::TypeRegistry::instance()
        .add<RandomEyeVal>("RandomEyeVal")
        .ENGINE_FIELD(WaitTime)
        .ENGINE_FIELD(skinnedMeshRenderer);
}

} // namespace game
