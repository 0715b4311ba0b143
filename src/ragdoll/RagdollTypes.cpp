/*
 * Gathers the registration of the ragdoll component types into one call, while each type describes
 * its own fields and methods.
 */
#include "ragdoll/RagdollTypes.h"

#include "ragdoll/CollisionDetector.h"
#include "ragdoll/LinkedRagdollsWithHurdles.h"
#include "ragdoll/RagDollData.h"
#include "ragdoll/RagdollStabilizer.h"
#include "ragdoll/RandomEyeVal.h"
#include "ragdoll/TurnOnOtherRagdoll.h"
#include "ragdoll/animatorIl.h"
#include "ragdoll/characterscript.h"
#include "ragdoll/destroyDecal.h"

namespace game {

// A component type added to this group needs its own line here, as the function registers just
// what it names.
void registerRagdollTypes() {
    characterscript::registerType();
    animatorIl::registerType();
    RandomEyeVal::registerType();
    RagDollData::registerType();
    RagdollStabilizer::registerType();
    TurnOnOtherRagdoll::registerType();
    LinkedRagdollsWithHurdles::registerType();
    CollisionDetector::registerType();
    destroyDecal::registerType();
}

} // namespace game
