/*
 * Destroys a diorama's objects, followed by a frame of zero length, and wakes its bodies, skipping
 * null entries.
 */
#include "support/DioramaWorld.h"

#include "engine/physics/RigidBody.h"

namespace bench_support {

void DioramaWorld::clear() {
    for (engine::SceneObject* root : world.roots())
        world.destroy(*root);
    world.advanceFrame(0.0f);
}

void DioramaWorld::wakeAll() {
    for (engine::RigidBody* body : scene.bodies)
        if (body)
            body->wakeUp();
}

} // namespace bench_support
