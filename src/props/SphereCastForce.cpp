/*
 * Sweeps a sphere from the object each frame and pushes what it hits, until the delayed call to
 * dekay, found by its registered name, clears canaddforce.
 */
#include "props/SphereCastForce.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace game {

void SphereCastForce::onFrameTick() {
    if (!canaddforce)
        return;
    // Rotation keeps the vector's length at 1, so forceAmount alone sets the size of each impulse.
    // An object lying on its side pushes sideways.
    glm::vec3 up = object().pose.rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    world().physics().sphereCastAll(object().pose.position(), sphereRadius, up, castDistance, layerMask,
                                    hits_);
    for (const engine::CastHit& hit : hits_)
        if (hit.body)
            hit.body->addForce(up * forceAmount, engine::ForceMode::Impulse);
}

void SphereCastForce::registerType() {
    engine::TypeRegistry::instance()
        .add<SphereCastForce>("SphereCastForce")
        .ENGINE_FIELD(sphereRadius)
        .ENGINE_FIELD(castDistance)
        .ENGINE_FIELD(forceAmount)
        .ENGINE_FIELD(layerMask)
        .ENGINE_FIELD(canaddforce)
        .method("dekay", &SphereCastForce::dekay);
}

} // namespace game
