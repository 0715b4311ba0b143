/*
 * Takes figures out of play along two paths. character() and dropped() work on a characterscript:
 * freeCharacter first cuts it loose, then takeDown removes it from the level's list, pushes its
 * bones and greys its skins. ragdollBody() works on RagDollData instead, does not touch that list
 * and needs a running level, which the other two can do without. character() and ragdollBody()
 * also raise the global knock-out count and record what they hit in the striker's fields;
 * dropped() does neither itself.
 */
#include "ragdoll/KnockOut.h"

#include "audio/SoundToPlay.h"
#include "audio/SoundsManager.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/animation/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "engine/path/SplineFollower.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game_core/GlobalThread.h"
#include "game_core/LevelFlow.h"
#include "ragdoll/CollisionDetector.h"
#include "ragdoll/GameLayers.h"
#include "ragdoll/Impulse.h"
#include "ragdoll/RagDollData.h"
#include "ragdoll/TurnOnOtherRagdoll.h"
#include "ragdoll/characterscript.h"

#include <algorithm>

namespace game {

namespace {

void countKnockOut() {
    // Repeats are not detected here. The layer that takeDown gives the bones is what keeps a
    // fallen character from being struck and counted again.
    GlobalThread::KilledRagDolls(GlobalThread::KilledRagDolls() + 1);
}

void removeFromList(CharacterList* list, characterscript& character) {
    if (!list)
        return;
    // Entries are matched by identity, and a character that is no longer listed changes nothing.
    auto found = std::find(list->begin(), list->end(), &character);
    if (found != list->end())
        list->erase(found);
}

} // namespace

void KnockOut::character(CollisionDetector& striker, engine::SceneObject& head) {
    LevelFlow* manager = LevelFlow::current.get();
    CollisionDetector::restartEffect(manager ? manager->HitPartilcesBullet.get() : nullptr);
    striker.invoke("particlesOFF", CollisionDetector::particlesLifetime);
    // The striker is read and written further down, so this relies on destroy() not taking effect
    // before the function returns.
    striker.removeUnlessCannon();
    countKnockOut();
    striker.storeParent = &head;
    // The struck head must have a characterscript that findInParents can reach.
    characterscript& character = *head.findInParents<characterscript>();
    striker.charscript = &character;
    // The animation stops before takeDown makes the bones dynamic; otherwise it could go on posing
    // them.
    character.anim->setEnabled(false);
    freeCharacter(character, HeldObjectCollider::box);
    striker.RagDollRb = character.Ragdoll_Rb;
    if (character.particles)
        character.particles->setActive(false);
    takeDown(character, striker.RagDollRb, {striker._ForceApplytoRagDoll, striker._ForceApplytoRagDollUP},
             striker.greymat);
    // The pushes move every bone alike, so alone they carry the figure off standing until it lands;
    // the blow on the struck head is what throws it limp at once.
    if (auto* struck = head.find<engine::RigidBody>(); struck && !struck->kinematic())
        impulse::push(*struck, impulse::forward, striker._ForceApplytoRagDoll);
}

// Takes a character down without a striker. The caller chooses the bones to push, and unlike
// character() this does not disable the character's own animation.
void KnockOut::dropped(characterscript& character, const std::vector<engine::Ref<engine::RigidBody>>& bodies,
                       Push push, const engine::Material& grey) {
    freeCharacter(character, HeldObjectCollider::byAnimation);
    takeDown(character, bodies, push, grey);
}

// The character lets go of what holds it: its parent, its extra collider, the object in its hands
// and its path; a second character or a second level part takes over.
void KnockOut::freeCharacter(characterscript& character, HeldObjectCollider heldCollider) {
    if (character.parentNull)
        character.object().setParent(nullptr);
    character.eyes_Anim->setEnabled(false);
    if (character.colliderR)
        character.world().destroy(*character.colliderR);
    if (engine::SceneObject* held = character.objecttoDrop.get()) {
        held->setParent(nullptr);
        engine::AnimationController* heldAnimation = held->find<engine::AnimationController>();
        // Only a caller asking for byAnimation gets the sphere, and only for an object that
        // animates, which then stops. Every other held object gets a box and any animation on it
        // is left running.
        if (heldCollider == HeldObjectCollider::byAnimation && heldAnimation) {
            held->addComponent<engine::SphereCollider>();
            heldAnimation->setEnabled(false);
        } else {
            held->addComponent<engine::BoxCollider>();
        }
        held->addComponent<engine::RigidBody>()->setKinematic(false);
        // Clearing the reference makes the drop happen once; a second pass would add another
        // collider and body.
        character.objecttoDrop = nullptr;
    }
    // Zero speed stops the movement along the path while the follower itself stays in place.
    if (character.splinefollow)
        character.splinefollow->followSpeed = 0.0f;
    if (character.OnSecondRagdoll)
        character.onsecondragdoll();
    LevelContent* level = LevelFlow::current ? LevelFlow::current->levelContent() : nullptr;
    // The level must have both parts, and a character whose OnSecondRagdoll is set at this point
    // does not start the second one.
    if (level && level->levelpart && level->levelparttwo && !character.OnSecondRagdoll)
        level->onsecondpart();
}

// The character leaves the level: the death sound, out of the list, its bones pushed and laid on
// the knocked-out layer, the device shaken and the skins grey. With no level running there is no
// list to leave and no level to tell, but the character still goes down.
void KnockOut::takeDown(characterscript& character, const std::vector<engine::Ref<engine::RigidBody>>& bodies,
                        Push push, const engine::Material& grey) {
    LevelFlow* manager = LevelFlow::current.get();
    if (manager) {
        manager->dieRagdoll();
        removeFromList(manager->RagDollsData.get(), character);
    }
    for (const engine::Ref<engine::RigidBody>& bone : bodies) {
        if (!bone)
            continue;
        // The bone must be dynamic before the pushes, which a kinematic body ignores. A push of 30
        // forward and 10 up gives each bone an impulse of (0, 10, 30) in total.
        bone->setKinematic(false);
        impulse::push(*bone, impulse::forward, push.forward);
        impulse::push(*bone, impulse::up, push.up);
    }
    LevelContent* level = manager ? manager->levelContent() : nullptr;
    // Levels marked isOnlyHead hide the whole character and show the level's separate `head`
    // object instead.
    if (level && level->isOnlyHead) {
        character.object().setActive(false);
        if (level->head)
            level->head->setActive(true);
    }
    // This walks the character's own bones, not `bodies`, so bones the caller did not pass change
    // layer too.
    for (const engine::Ref<engine::RigidBody>& bone : character.Ragdoll_Rb)
        if (bone)
            bone->object().layer = layers::knockedOut;
    if (manager)
        manager->Vibrate();
    greyOut(grey, character);
}

void KnockOut::greyOut(const engine::Material& grey, characterscript& character) {
    // Body and head skins count as a pair: if either is missing nothing turns grey, not even the
    // wing. The wing alone is optional.
    if (grey.name.empty() || !character.bodyskin || !character.headskin)
        return;
    for (engine::SurfaceRenderer* skin : {static_cast<engine::SurfaceRenderer*>(character.bodyskin.get()),
                                          static_cast<engine::SurfaceRenderer*>(character.headskin.get()),
                                          static_cast<engine::SurfaceRenderer*>(character.redWing.get())}) {
        if (!skin)
            continue;
        skin->material = grey;
        skin->setOutline(false);
    }
}

void KnockOut::ragdollBody(CollisionDetector& striker, engine::SceneObject& body) {
    LevelFlow& manager = *LevelFlow::current;
    CollisionDetector::retractArm();
    SoundsManager* sounds = manager._soundManager.get();
    if (sounds)
        sounds->HurdleAudioClipMethod(static_cast<int>(SoundType::GenericHurdle));
    countKnockOut();
    // The effect is switched on but not restarted, so one already playing runs on.
    if (manager.HitPartilcesBullet)
        manager.HitPartilcesBullet->setActive(true);
    striker.storeParent = &body;
    if (SoundToPlay* sound = body.find<SoundToPlay>()) {
        striker.storeSoundToPlay = sound;
        if (sounds) {
            sounds->RagdollAudioClipMethod(static_cast<int>(sound->_soundToPlayOnCollision));
            if (sound->AnySoundToStop && sound->isLoopSoundtoStop && sounds->LoopAudioSource_1)
                sounds->LoopAudioSource_1->stop();
        }
    }
    body.find<engine::AnimationController>()->setEnabled(false);
    RagDollData& ragdoll = *body.find<RagDollData>();
    striker._ragdolldata = &ragdoll;
    if (ragdoll.isOffParticles && ragdoll.ParticlestoOff)
        ragdoll.ParticlestoOff->setActive(false);
    // Each held object must have its own RigidBody. It is detached and made dynamic before the
    // force, so that it flies off separately from the body.
    if (ragdoll.UnParentObj)
        for (const engine::Ref<engine::SceneObject>& held : ragdoll.Unparentobjectsare) {
            if (!held)
                continue;
            held->setParent(nullptr);
            engine::RigidBody& heldBody = *held->find<engine::RigidBody>();
            heldBody.setKinematic(false);
            heldBody.addForce(impulse::forward * 200.0f);
        }
    // CollisionDetector::Delay skips ragdolls with this flag, so a hurdle falling later does not
    // release this one again.
    ragdoll.isdied = true;
    // With its collider off and its parent body kinematic, the figure's movement is left to the
    // bones pushed below.
    ragdoll.Cpcollider->setEnabled(false);
    ragdoll.RbParent->setKinematic(true);
    if (ragdoll.TurnOnOtherRagDoll) {
        if (TurnOnOtherRagdoll* other = body.find<TurnOnOtherRagdoll>(); other && other->AnotherRagdoll)
            other->AnotherRagdoll->setActive(true);
        else
            engine::Log::info(
                "Bhi null reference a raha ha jb ab Dosra ragdoll on krne ke koshish kr rahe after death "
                "of the ragdoll");
    }
    ragdoll.EnableRagdoll();
    striker.RagDollRb = ragdoll.RagDollRb;
    for (const engine::Ref<engine::RigidBody>& bone : striker.RagDollRb) {
        if (!bone)
            continue;
        impulse::push(*bone, impulse::forward, striker._ForceApplytoRagDoll);
        // A force of 50 gives 50 forward and 20 down. Below 30 the magnitude turns negative and
        // the push points up: a force of 10 gives 20 upwards.
        impulse::push(*bone, impulse::down, striker._ForceApplytoRagDoll - 30.0f);
    }
    manager.Vibrate();
}

} // namespace game
