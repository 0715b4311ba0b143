/*
 * Registers the component type and its reference to the object to be revealed.
 */
#include "ragdoll/TurnOnOtherRagdoll.h"

#include "engine/TypeRegistry.h"

namespace game {

void TurnOnOtherRagdoll::registerType() {
    engine::TypeRegistry::instance()
        .add<TurnOnOtherRagdoll>("TurnOnOtherRagdoll")
        .ENGINE_FIELD(AnotherRagdoll);
}

} // namespace game
