/*
 * Pushes a scene's gravity and layer pairs into the world's physics on activation, replacing
 * whatever matrix was there.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void PhysicsSettings::registerType(TypeRegistry& registry) {
    registry.add<PhysicsSettings>("PhysicsSettings").ENGINE_FIELD(gravity).ENGINE_FIELD(separateLayers);
}

void PhysicsSettings::onActivated() {
    PhysicsWorld& physics = world().physics();
    physics.setGravity(gravity);
    // Clears separations left by earlier settings; starting at a suffices because setLayersCollide
    // writes both halves.
    for (int a = 0; a < physicsLayerCount; ++a)
        for (int b = a; b < physicsLayerCount; ++b)
            physics.setLayersCollide(a, b, true);
    for (const std::vector<int>& pair : separateLayers) {
        // Size is tested first, so the indexing stays in bounds; [3, 32] is logged and skipped,
        // later pairs still apply.
        bool fits = pair.size() == 2 && pair[0] >= 0 && pair[0] < physicsLayerCount && pair[1] >= 0 &&
                    pair[1] < physicsLayerCount;
        if (!fits) {
            Log::fault(object().name + ": PhysicsSettings: separateLayers: expected pairs of layers 0 to 31");
            continue;
        }
        physics.setLayersCollide(pair[0], pair[1], false);
    }
}

} // namespace engine
