/*
 * Turns a contact into a role, an impact sound and one reaction chosen by a switch on that role.
 * Reactions reach the level's shared effects, sounds and player arm through LevelFlow::current;
 * those that go through manager() need a running level, while onFirstFrame and the impact sound
 * manage without one. Work that must wait is queued with invoke under the names registered at the
 * end, and finds its data in members the reaction left behind. Knock-outs are handed to KnockOut,
 * which writes its results back into the striker's fields.
 */
#include "ragdoll/CollisionDetector.h"

#include "audio/ImpactSurface.h"
#include "audio/SoundToPlay.h"
#include "audio/SoundsManager.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/animation/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game_core/LevelFlow.h"
#include "game_core/PlayerArm.h"
#include "props/GeneralScript.h"
#include "props/animatorson.h"
#include "props/brickallrb.h"
#include "props/clearchild.h"
#include "props/level13.h"
#include "props/toiletoff.h"
#include "ragdoll/Impulse.h"
#include "ragdoll/KnockOut.h"
#include "ragdoll/LinkedRagdollsWithHurdles.h"
#include "ragdoll/RagDollData.h"
#include "ragdoll/Tagtype.h"
#include "ragdoll/characterscript.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

// Gravity alone would not move a body whose axes are frozen, so every constraint is cleared as
// well. The kinematic flag is left as it is.
void letFall(engine::RigidBody& body) {
    body.setUsesGravity(true);
    body.setFrozen(engine::Freeze::None);
}

// A prop held up by what was hit stops animating and falls.
void dropPropAbove(engine::SceneObject& hit) {
    // Finding no level13 is normal and means that nothing was being held up.
    if (level13* held = hit.findInParents<level13>())
        held->release();
}

// Dereferences the current level without a test, so callers must only run while a level exists.
LevelFlow& manager() {
    return *LevelFlow::current;
}

// Picks the roles that surfaceOf treats as a body. A new body role has to be added here too, or it
// takes its sound from an ImpactSurface or, failing that, from the wood default.
bool bodyPart(Tagtype role) {
    switch (role) {
    case Tagtype::Ragdoll:
    case Tagtype::head:
    case Tagtype::stomach:
    case Tagtype::leg:
    case Tagtype::Hand:
    case Tagtype::rightforearm:
    case Tagtype::leftforearm:
    case Tagtype::righthand:
    case Tagtype::lefthand:
    case Tagtype::rightknee:
    case Tagtype::leftknee:
    case Tagtype::rightfoot:
    case Tagtype::leftfoot:
        return true;
    default:
        return false;
    }
}

// A character is a body wherever it sits (a toilet, a horse); anything else is what it or an
// ancestor says it is made of, else what its role implies: walls and floors are walls, glass
// panes glass, helmets metal, any other prop with a role wood. Without either it is silent.
std::optional<SurfaceKind> surfaceOf(const engine::SceneObject& hit, std::optional<Tagtype> role) {
    if (role && bodyPart(*role))
        return SurfaceKind::body;
    if (const ImpactSurface* surface = hit.findInParents<ImpactSurface>())
        return surface->surface;
    // Without the second test didnotcollide would reach the default below and sound like wood.
    if (!role || *role == Tagtype::didnotcollide)
        return std::nullopt;
    switch (*role) {
    case Tagtype::wall:
    case Tagtype::newwall:
    case Tagtype::general:
        return SurfaceKind::wall;
    case Tagtype::sheesha:
        return SurfaceKind::glass;
    case Tagtype::helmet:
        return SurfaceKind::metal;
    default:
        return SurfaceKind::wood;
    }
}

} // namespace

void CollisionDetector::onFirstFrame() {
    // Without a level both references keep what they held, and surfaceDirt skips whichever is
    // unset.
    if (LevelFlow* level = LevelFlow::current.get()) {
        surfacedirt = level->SurfaceDirt;
        surfaceParticles = level->SurfaceDirtParticlesystem;
    }
    // A striker with none of these flags gets no timer. The detector that explosiveHit adds is
    // one, so the thrown prop is not removed after 1.5 s.
    if (isCannon || isBow || isGun)
        invoke("todestroybullet", strikerLifetime);
}

void CollisionDetector::onContactBegin(const engine::Contact& contact) {
    engine::SceneObject* hit = contact.other.get();
    if (!hit)
        return;
    // The role is read before any reaction runs: the hurdle and explosive reactions retag to
    // "Untagged", which no later row of the table tests.
    std::optional<Tagtype> role = roleOf(hit->tag);
    // The sound is measured before the reaction, which may destroy the striker, make its body
    // kinematic or deactivate the hit object.
    soundImpact(*hit, role, contact);
    if (role)
        dispatch(*hit, *role, contact);
}

// A swept strike reports no impulse and a solved one leaves the striker slowed, so the strike is
// the larger of the contact's impulse and the momentum the striker still carries.
void CollisionDetector::soundImpact(const engine::SceneObject& hit, std::optional<Tagtype> role,
                                    const engine::Contact& contact) const {
    std::optional<SurfaceKind> surface = surfaceOf(hit, role);
    LevelFlow* level = LevelFlow::current.get();
    SoundsManager* sounds = level ? level->_soundManager.get() : nullptr;
    if (!surface || !sounds)
        return;
    float strike = glm::length(contact.impulse);
    // A 2 kg striker still moving at 10 units per second carries a momentum of 20, so a contact
    // that reports an impulse of 0 sounds with strength 20. Without a body the impulse alone
    // counts.
    if (const engine::RigidBody* body = object().find<engine::RigidBody>())
        strike = std::max(strike, body->mass() * glm::length(body->velocity()));
    sounds->playImpact(*surface, strike);
}

// A scene object has one tag, so one role; only the wall has two rows, decal first.
void CollisionDetector::dispatch(engine::SceneObject& hit, Tagtype role, const engine::Contact& contact) {
    // Roles without a case, such as stomach or leg, get their sound but no reaction. The bricks,
    // addforce, Ragdoll, hurdle, sheesha and general cases do not remove the striker, so it can go
    // on to hit other things.
    switch (role) {
    case Tagtype::wall:
        wallDecal(hit, contact);
        wallHit();
        break;
    case Tagtype::button:
        // A tag is a promise about components, since the results are used untested: a button must
        // carry animatorson itself, a horse clearchild, and bricks must have a brickallrb that
        // findInParents can reach.
        hit.find<animatorson>()->pressButton();
        removeUnlessCannon();
        break;
    case Tagtype::horse:
        hit.find<clearchild>()->releaseHorse();
        removeUnlessCannon();
        break;
    case Tagtype::offBullet:
        removeUnlessCannon();
        break;
    case Tagtype::baloon:
        balloonPop(hit);
        removeUnlessCannon();
        break;
    case Tagtype::bricks:
        hit.findInParents<brickallrb>()->releaseBricks();
        break;
    case Tagtype::addforce:
        push(hit);
        break;
    case Tagtype::head:
        KnockOut::character(*this, hit);
        break;
    case Tagtype::newwall:
        newWallHit();
        break;
    case Tagtype::helmet:
        helmetKnockOff(hit);
        removeUnlessCannon();
        break;
    case Tagtype::toilet:
        toiletBreak(hit);
        removeUnlessCannon();
        break;
    case Tagtype::Ragdoll:
        KnockOut::ragdollBody(*this, hit);
        break;
    case Tagtype::hurdle:
        hurdleHit(hit);
        break;
    case Tagtype::Explosion:
        explosiveHit(hit);
        removeUnlessCannon();
        break;
    case Tagtype::sheesha:
        shatter(hit);
        break;
    case Tagtype::general:
        surfaceDirt();
        break;
    default:
        break;
    }
}

void CollisionDetector::removeUnlessCannon() {
    if (!isCannon)
        world().destroy(object());
}

void CollisionDetector::restartEffect(engine::SceneObject* effect) {
    if (!effect)
        return;
    // Switching off first makes the activation a real change even when the effect is already on.
    effect->setActive(false);
    effect->setActive(true);
}

void CollisionDetector::restartHitParticles() {
    // Cannon and bow strikers share the cannon particles; guns and plain strikers show the bullet
    // ones.
    restartEffect((isCannon || isBow ? manager().HitPartilcesCannon : manager().HitPartilcesBullet).get());
    invoke("particlesOFF", particlesLifetime);
}

void CollisionDetector::retractArm() {
    if (PlayerArm* player = manager().playerArm())
        player->IsScalingUp = false;
}

void CollisionDetector::todestroybullet() {
    world().destroy(object());
}

void CollisionDetector::particlesOFF() {
    if (engine::SceneObject* particles = manager().HitPartilcesBullet.get())
        particles->setActive(false);
}

void CollisionDetector::wallDecal(engine::SceneObject& hit, const engine::Contact& contact) {
    // The blast appears at the level's pointer, not at the contact. Without a pointer it keeps the
    // position it was instantiated with, and without a template there is no blast at all.
    if (const engine::Template* source = blast.get()) {
        newBlast = world().instantiate(*source);
        newBlast->pose.setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (manager().Pointer)
            newBlast->pose.setPosition(manager().Pointer->pose.position());
    }
    engine::Log::info("collide Point");
    engine::ContactPoint first = contact.points[0];
    // A contact may report no points; the mark then goes to the hit object's own position.
    if (contact.pointCount == 0)
        first.point = hit.pose.position();
    SpawnDecal(first.point, first.normal, hit, false, false, false);
}

// An arrow sticks in the wall until its lifetime ends; a cannon ball flies on.
void CollisionDetector::wallHit() {
    restartHitParticles();
    if (isBow) {
        // A kinematic body ignores gravity and forces, which holds the arrow in place. The timer
        // from onFirstFrame keeps running and removes it.
        if (ownRb)
            ownRb->setKinematic(true);
    } else {
        removeUnlessCannon();
    }
}

// Differs from the wall in two ways: no decal is left, and an arrow is removed instead of
// sticking.
void CollisionDetector::newWallHit() {
    restartHitParticles();
    removeUnlessCannon();
}

void CollisionDetector::balloonPop(engine::SceneObject& hit) {
    dropPropAbove(hit);
    hit.setActive(false);
}

void CollisionDetector::push(engine::SceneObject& hit) {
    engine::RigidBody& body = *hit.find<engine::RigidBody>();
    // A kinematic body would ignore the impulse, so this comes first. An impulse of 5 gives a 2 kg
    // body 2.5 units per second along +Z.
    body.setKinematic(false);
    impulse::push(body, impulse::forward, 5.0f);
    // The controller is optional; left enabled, it could go on posing the object against the
    // physics.
    if (auto* animation = hit.find<engine::AnimationController>())
        animation->setEnabled(false);
}

void CollisionDetector::helmetKnockOff(engine::SceneObject& hit) {
    engine::RigidBody& body = *hit.find<engine::RigidBody>();
    body.setKinematic(false);
    // The two pushes add up to an impulse of (0, 2, 5), away along +Z and slightly up. Dropping
    // the parent afterwards lets the helmet move apart from its wearer.
    impulse::push(body, impulse::forward, 5.0f);
    impulse::push(body, impulse::up, 2.0f);
    hit.setParent(nullptr);
}

void CollisionDetector::toiletBreak(engine::SceneObject& hit) {
    // The toiletoff is required and frees the character it refers to. The level13 looked up next
    // is optional and frees a figure that an animation was carrying.
    hit.findInParents<toiletoff>()->breakToilet();
    dropPropAbove(hit);
}

void CollisionDetector::showHitParticlesAt(engine::SceneObject& hit) {
    engine::SceneObject* particles = manager().HitParticles.get();
    if (!particles)
        return;
    // The effect is moved while switched off, so it starts at the new place instead of the last
    // one.
    particles->setActive(false);
    particles->pose.setPosition(hit.pose.position() + offset);
    particles->setActive(true);
}

void CollisionDetector::hurdleHit(engine::SceneObject& hit) {
    if (SoundsManager* sounds = manager()._soundManager.get())
        sounds->HurdleAudioClipMethod(static_cast<int>(SoundType::GenericHurdle));
    hit.tag = "Untagged";
    showHitParticlesAt(hit);
    storerb = hit.find<engine::RigidBody>();
    letFall(*storerb);
    _storeLinkedRagdollswithhurdles = hit.find<LinkedRagdollsWithHurdles>();
    // Delay finds the linked ragdolls through the member set just above, which holds the latest
    // hurdle. The queued call belongs to the striker, and the hurdle case leaves the striker in
    // place.
    invoke("Delay", 0.1f);
    impulse::push(*storerb, impulse::forward, _ForceApplytoRagDoll);
    manager().Vibrate();
}

// The exploded object becomes a plain striker of its own, thrown upwards; every character left
// turns grey but stays in the list, so the level still waits for their knock-outs.
void CollisionDetector::explosiveHit(engine::SceneObject& hit) {
    LevelFlow& level = manager();
    hit.tag = "Untagged";
    hit.layer = 0;
    retractArm();
    showHitParticlesAt(hit);
    // The object changes shape here: its box collider goes off now and its capsule comes on below.
    // It must have both, along with a RigidBody and a first child.
    hit.find<engine::BoxCollider>()->setEnabled(false);
    SoundsManager* sounds = level._soundManager.get();
    if (SoundToPlay* sound = hit.find<SoundToPlay>(); sound && sounds)
        sounds->HurdleAudioClipMethod(static_cast<int>(sound->_soundToPlayOnCollision));
    // The first child is shown and detached, so it stays behind when the object is thrown.
    engine::SceneObject& debris = *hit.child(0);
    debris.setActive(true);
    debris.setParent(nullptr);
    // The new detector starts from default fields, so it is neither cannon, bow nor gun. Its blast
    // and decal templates are unset, so it leaves no marks on walls, and it gets only the three
    // values copied or set below.
    _collisiondetector = hit.addComponent<CollisionDetector>();
    _collisiondetector->_ForceApplytoRagDoll = 1.0f;
    _collisiondetector->StopingTimeofHand = StopingTimeofHand;
    _collisiondetector->offset = offset;
    hit.find<engine::CapsuleCollider>()->setEnabled(true);
    storerb = hit.find<engine::RigidBody>();
    letFall(*storerb);
    // The throw uses this striker's force, not the 1.0 just given to the new detector.
    impulse::push(*storerb, impulse::up, _ForceApplytoRagDoll);
    level.Vibrate();
    if (sounds && sounds->RagdollAudioSource)
        sounds->RagdollAudioSource->volume = 0.1f;
    LevelContent* levelData = level.levelContent();
    // Without level content there are no characters to recolour; everything above has already
    // happened.
    if (!levelData)
        return;
    for (const engine::Ref<characterscript>& character : *levelData->Ragdolls)
        for (engine::SkinnedMeshRenderer* skin : {character->bodyskin.get(), character->headskin.get()})
            if (skin) {
                skin->material = level._greyMat;
                skin->setOutline(false);
            }
}

void CollisionDetector::shatter(engine::SceneObject& hit) {
    retractArm();
    // GeneralScript is required on the pane. SoundToPlay is read after shatter(), so the pane must
    // still carry it then, though only when a sound manager exists.
    hit.find<GeneralScript>()->shatter();
    if (SoundsManager* sounds = manager()._soundManager.get())
        sounds->HurdleAudioClipMethod(static_cast<int>(hit.find<SoundToPlay>()->_soundToPlayOnCollision));
}

void CollisionDetector::surfaceDirt() {
    const std::string rule(74, '-');
    engine::Log::info(rule);
    retractArm();
    PlayerArm* player = manager().playerArm();
    if (surfacedirt) {
        // The dirt goes where the player arm's `dirtpos` says, not to the contact point. Without
        // an arm it is shown wherever it last stood.
        if (player)
            surfacedirt->pose.setPosition(player->dirtpos);
        surfacedirt->setActive(true);
    }
    if (surfaceParticles)
        surfaceParticles->play();
    engine::Log::info(rule);
}

void CollisionDetector::Delay() {
    if (!_storeLinkedRagdollswithhurdles)
        return;
    for (const engine::Ref<RagDollData>& linked : _storeLinkedRagdollswithhurdles->LinkedRagdollsWithHurlde) {
        // Ragdolls already knocked out are skipped, as KnockOut::ragdollBody has set `isdied` and
        // dealt with their bodies.
        if (!linked || linked->isdied)
            continue;
        rb = linked->object().find<engine::RigidBody>();
        rb->setUsesGravity(true);
        rb->setKinematic(false);
        // Only the vertical lock is cleared. A body frozen in X and Y position can now fall but
        // still cannot slide along X.
        rb->setFrozen(rb->frozen() & ~engine::Freeze::PositionY);
    }
}

// Maps 0 to Decal1 and so on up to 4 for Decal5. The index is not checked, so callers must stay
// within 0 to 4.
const engine::TemplateRef& CollisionDetector::decalTemplate(int index) const {
    const engine::TemplateRef* templates[] = {&Decal1, &Decal2, &Decal3, &Decal4, &Decal5};
    return *templates[index];
}

void CollisionDetector::SpawnDecal(glm::vec3 position, glm::vec3, engine::SceneObject& parentObject, bool,
                                   bool, bool) {
    // Decal1 acts as the switch for all five: while it is unset no decal is left, even if the
    // others are filled.
    if (!Decal1)
        return;
    int index = world().random().range(0, 4);
    const engine::Template* chosen = decalTemplate(index).get();
    // An unset template among the other four just leaves this hit unmarked.
    if (!chosen)
        return;
    engine::SceneObject& decal = *world().instantiate(*chosen);
    decal.pose.setPosition(position);
    decal.pose.setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Parenting has to come before placeDecal, which reads and writes the position in the hit
    // object's frame.
    decal.setParent(&parentObject);
    decalu = decal.find<engine::DecalProjector>();
    // Affects the log only: picks 2 and 3 are placed in the same way, but silently.
    bool logged = index == 0 || index == 1 || index == 4;
    placeDecal(decal, logged);
}

// In a wall object's frame the floor lies at height 1 and the back wall at depth -4. The floor is
// tested first; a mark just above the floor keeps the pose it was made with.
void CollisionDetector::placeDecal(engine::SceneObject& decal, bool logged) {
    glm::vec3 local = decal.pose.localPosition();
    // A mark at local (2, 0.4, -3) moves to (2, 1, -3), and one at (2, 2.5, -3) moves to (2, 2.5,
    // -4). At height 1.05 neither branch applies.
    if (local.y <= 1.0f) {
        if (logged)
            engine::Log::info("ground");
        // Only floor marks are resized; a decal without a projector is still moved and turned.
        if (decalu) {
            decalu->width = 0.15f;
            decalu->height = 0.15f;
            if (logged)
                engine::Log::info("New Size " + engine::shortestDecimal(decalu->width));
        }
        decal.pose.setLocalPosition({local.x, 1.0f, local.z});
        decal.pose.setLocalEulerDegrees(decalOnground);
    } else if (local.y >= 1.1f) {
        if (logged)
            engine::Log::info("wall");
        decal.pose.setLocalPosition({local.x, local.y, -4.0f});
        decal.pose.setLocalEulerDegrees(decalOnbackwall);
    }
}

void CollisionDetector::registerType() {
    // Fields that reactions fill at run time, such as `storerb`, `decalu` and `newBlast`, are not
    // registered. The three method names must match the strings passed to invoke.
    engine::TypeRegistry::instance()
        .add<CollisionDetector>("CollisionDetector")
        .ENGINE_FIELD(RagDollRb)
        .ENGINE_FIELD(_ForceApplytoRagDoll)
        .ENGINE_FIELD(_ForceApplytoRagDollUP)
        .ENGINE_FIELD(isCannon)
        .ENGINE_FIELD(isBow)
        .ENGINE_FIELD(isGun)
        .ENGINE_FIELD(trail)
        .ENGINE_FIELD(splash)
        .ENGINE_FIELD(Decal1)
        .ENGINE_FIELD(Decal2)
        .ENGINE_FIELD(Decal3)
        .ENGINE_FIELD(Decal4)
        .ENGINE_FIELD(Decal5)
        .ENGINE_FIELD(headshot)
        .ENGINE_FIELD(bodyshot)
        .ENGINE_FIELD(legshot)
        .ENGINE_FIELD(blast)
        .ENGINE_FIELD(ownRb)
        .ENGINE_FIELD(_PlayerController)
        .ENGINE_FIELD(StopingTimeofHand)
        .ENGINE_FIELD(offset)
        .ENGINE_FIELD(Offset)
        .ENGINE_FIELD(greymat)
        .ENGINE_FIELD(idleClip)
        .ENGINE_FIELD(offsets)
        .ENGINE_FIELD(zpos)
        .ENGINE_FIELD(HipRotation)
        .ENGINE_FIELD(LegRotation)
        .ENGINE_FIELD(HandRotation)
        .ENGINE_FIELD(decalOnground)
        .ENGINE_FIELD(decalOnbackwall)
        .ENGINE_FIELD(decaloncurve)
        .method("todestroybullet", &CollisionDetector::todestroybullet)
        .method("particlesOFF", &CollisionDetector::particlesOFF)
        .method("Delay", &CollisionDetector::Delay);
}

} // namespace game
