/*
 * Runs a routine that steps through Apples in list order, with a fresh random wait before each
 * step.
 */
#include "props/AppleManager.h"

#include "engine/Random.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/physics/RigidBody.h"

namespace game {

void AppleManager::onFirstFrame() {
    startRoutine(dropApples());
}

engine::Routine AppleManager::dropApples() {
    while (infi) {
        co_await engine::Routine::seconds(world().random().range(0.0f, 3.0f));
        // An empty entry still uses up a wait and advances index. With two apples, the third wait
        // finds index 2 and ends the loop.
        if (index < int(Apples.size())) {
            if (engine::RigidBody* apple = Apples[size_t(index)].get())
                apple->setUsesGravity(true);
            ++index;
        } else {
            infi = false;
        }
    }
}

void AppleManager::registerType() {
    engine::TypeRegistry::instance()
        .add<AppleManager>("AppleManager")
        .ENGINE_FIELD(Apples)
        .ENGINE_FIELD(infi)
        .ENGINE_FIELD(index);
}

} // namespace game
