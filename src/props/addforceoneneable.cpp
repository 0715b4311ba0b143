/*
 * Applies two impulses to a body on activation, or none when the body is unset.
 */
#include "props/addforceoneneable.h"

#include "engine/TypeRegistry.h"
#include "engine/physics/RigidBody.h"

namespace game {

void addforceoneneable::onActivated() {
    if (!rb)
        return;
    // Together they make (0, 50, 50), about 70.7 in size.
    rb->addForce({0.0f, kick, 0.0f}, engine::ForceMode::Impulse);
    rb->addForce({0.0f, 0.0f, kick}, engine::ForceMode::Impulse);
}

void addforceoneneable::registerType() {
    engine::TypeRegistry::instance().add<addforceoneneable>("addforceoneneable").ENGINE_FIELD(rb);
}

} // namespace game
