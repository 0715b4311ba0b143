/*
 * Releases a wall at once by making its kinematic bodies dynamic, so that gravity and forces move
 * them.
 */
#include "props/brickallrb.h"

#include "engine/TypeRegistry.h"
#include "engine/physics/RigidBody.h"

namespace game {

void brickallrb::releaseBricks() {
    for (const auto& brick : rb)
        if (brick)
            brick->setKinematic(false);
}

void brickallrb::registerType() {
    engine::TypeRegistry::instance().add<brickallrb>("brickallrb").ENGINE_FIELD(rb);
}

} // namespace game
