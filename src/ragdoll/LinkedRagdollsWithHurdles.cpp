/*
 * Registers the component type with its list of linked ragdoll bodies, so the registry knows the
 * field by name.
 */
#include "ragdoll/LinkedRagdollsWithHurdles.h"

#include "engine/TypeRegistry.h"
#include "ragdoll/RagDollData.h"

namespace game {

void LinkedRagdollsWithHurdles::registerType() {
    engine::TypeRegistry::instance()
        .add<LinkedRagdollsWithHurdles>("LinkedRagdollsWithHurdles")
        .ENGINE_FIELD(LinkedRagdollsWithHurlde);
}

} // namespace game
