/*
 * Puts a ragdoll body into its starting state and keeps its head on the aim pointer. The first
 * frame sets the bones, frees the root body, joins the level manager's look-at list when asked,
 * and finds the animation controller that the look-at pass later uses. Both public switches go
 * through switchBones, so a bone's body and collider change together.
 */
#include "ragdoll/RagDollData.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game_core/LevelFlow.h"
#include "ragdoll/animatorIl.h"

namespace game {

void RagDollData::onFirstFrame() {
    if (enableragdoll)
        EnableRagdoll();
    else
        DisableRagdoll();
    // These two calls must follow the bone switch: if RagDollRb also lists the root,
    // DisableRagdoll has just made it kinematic and may have switched its capsule off.
    RbParent->setKinematic(false);
    Cpcollider->setEnabled(true);
    LevelFlow* manager = LevelFlow::current.get();
    if (LookAtCam && manager)
        manager->RagDollLookatList.emplace_back(&object());
    // Overwrites whatever the field held; if the object has no controller, the look-at pass skips
    // the turn.
    SelfAnimator = object().find<engine::AnimationController>();
    HeadToLookAt = manager ? manager->Pointer : nullptr;
}

void RagDollData::EnableRagdoll() {
    switchBones(true);
}

void RagDollData::DisableRagdoll() {
    switchBones(false);
}

// Elements without a rigid body or a collider are skipped.
void RagDollData::switchBones(bool physical) {
    for (const engine::Ref<engine::RigidBody>& bone : RagDollRb) {
        engine::RigidBody* body = bone.get();
        if (!body)
            continue;
        body->setKinematic(!physical);
        if (auto* collider = body->object().find<engine::Collider>())
            collider->setEnabled(physical);
    }
}

void RagDollData::onLookAtPass(engine::AnimationController&) {
    if (SelfAnimator && isActiveIk)
        lookAtAimPointer(*SelfAnimator);
    // Added once per pass, whether the look-at is on or off: two passes in a 0.02 s frame add
    // 0.04.
    ikDelayTimer += world().time().deltaTime();
}

void RagDollData::registerType() {
    engine::TypeRegistry::instance()
        .add<RagDollData>("RagDollData")
        .ENGINE_FIELD(RagDollRb)
        .ENGINE_FIELD(headbone)
        .ENGINE_FIELD(RbParent)
        .ENGINE_FIELD(Cpcollider)
        .ENGINE_FIELD(enableragdoll)
        .ENGINE_FIELD(LookAtCam)
        .ENGINE_FIELD(SelfAnimator)
        .ENGINE_FIELD(howmuchDelay)
        .ENGINE_FIELD(isdied)
        .ENGINE_FIELD(isActiveIk)
        .ENGINE_FIELD(HeadToLookAt)
        .ENGINE_FIELD(ChangeAnimofOtherRagdolls)
        .ENGINE_FIELD(isOffParticles)
        .ENGINE_FIELD(ParticlestoOff)
        .ENGINE_FIELD(TurnOnOtherRagDoll)
        .ENGINE_FIELD(UnParentObj)
        .ENGINE_FIELD(Unparentobjectsare)
        .method("EnableRagdoll", &RagDollData::EnableRagdoll)
        .method("DisableRagdoll", &RagDollData::DisableRagdoll);
}

} // namespace game
