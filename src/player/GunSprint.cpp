/*
 * Turns a pointer release into projectiles. Creation prepares a pool for each assigned template;
 * after that, each frame tick follows a single weapon branch, and the branches meet in launch,
 * which places an instance at a spawn point and hands its Bullet a velocity. While the controller
 * is unset or refuses fire the tick stops early, so a cannon does not charge either.
 */
#include "player/GunSprint.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/ParticleEffect.h"
#include "game_core/StoredKeys.h"
#include "player/Bullet.h"
#include "player/PlayerController.h"

#include <array>
#include <string>

namespace game {
namespace {

void switchOnTrail(engine::SceneObject* projectile) {
    if (!projectile)
        return;
    if (Bullet* shot = projectile->find<Bullet>(); shot && shot->_trail)
        shot->_trail->setActive(true);
}

} // namespace

// Its projectiles are made while the level loads and used again after each one's end, so that a
// shot neither builds nor frees objects.
void GunSprint::onCreated() {
    int kept = projectilesKept;
    if (kept < 0 || kept > mostProjectilesKept) {
        engine::Log::fault(object().name + ": GunSprint: projectilesKept: expected 0 to " +
                           std::to_string(mostProjectilesKept) + ", found " + std::to_string(kept) +
                           "; keeping " + std::to_string(defaultProjectilesKept));
        // An out-of-range value falls back to the default and is not clamped: 300 gives 16, not
        // 256.
        kept = defaultProjectilesKept;
    }
    // References with no template are skipped, so a weapon with a single shot need not fill the
    // shotgun slots.
    for (const engine::TemplateRef* projectile : {&bullet, &shotgun1, &shotgun2, &shotgun3, &shotgun4})
        if (const engine::Template* source = projectile->get())
            world().pool(*source, kept);
}

void GunSprint::onFrameTick() {
    if (!controller || !controller->canFire)
        return;
    bool released = world().input().pointerReleased();
    if (iscannon) {
        cannonStep();
    } else if (isBow) {
        if (released) {
            launch(bullet, _pistolSpawn);
            playSmoke();
        }
    } else if (isShuriken || isKnife) {
        // The controller is asked only at the release; the delayed throw does not check canFire
        // again.
        if (released)
            invoke("shurikenDelay", isShuriken ? shurikenSeconds : knifeSeconds);
    } else {
        gunShot();
    }
}

void GunSprint::cannonStep() {
    engine::Input& input = world().input();
    if (input.pointerReleased()) {
        // The side balls stay null on an uncharged shot, and launch may return null as well, which
        // switchOnTrail accepts.
        std::array<engine::SceneObject*, 3> balls{launch(bullet, _pistolSpawn), nullptr, nullptr};
        if (cannonCount >= tripleShotCharge) {
            balls[1] = launch(shotgun1, _Shotgun1Spawn);
            balls[2] = launch(shotgun2, _Shotgun2Spawn);
            for (engine::SceneObject* ball : balls)
                switchOnTrail(ball);
        }
        playSmoke();
        // Has to be cleared before the charge test below, or the effect just switched off would
        // come on again in the same frame.
        cannonCount = 0.0f;
        if (chargeParticle)
            chargeParticle->setActive(false);
        if (cameraAnim)
            cameraAnim->play();
    }
    // Tested before this frame's time is added, so the effect appears one frame after the charge
    // passes its mark. A release at 0.27 has shown the effect but still fires a single ball.
    if (cannonCount > chargeEffectCharge && chargeParticle)
        chargeParticle->setActive(true);
    // Not clamped: the last frame of a hold may carry the charge past the full mark.
    if (input.pointerHeld() && cannonCount < fullCharge)
        cannonCount += world().time().deltaTime();
}

void GunSprint::gunShot() {
    int skin = readStored(keys::SelectedSkin);
    // Skins 0 and 2 fire the single shot, 1 the four shotgun projectiles and 3 all five; any other
    // stored value fires nothing.
    if (skin < 0 || skin > 3 || !world().input().pointerReleased())
        return;
    if (skin != 1)
        launch(bullet, _pistolSpawn);
    if (skin == 1 || skin == 3) {
        launch(shotgun1, _Shotgun1Spawn);
        launch(shotgun2, _Shotgun2Spawn);
        launch(shotgun3, _Shotgun3Spawn);
        launch(shotgun4, _Shotgun4Spawn);
    }
    playSmoke();
}

void GunSprint::shurikenDelay() {
    launch(bullet, _pistolSpawn);
    playSmoke();
}

// Projectiles are roots of the scene: once launched they no longer follow the weapon.
engine::SceneObject* GunSprint::launch(const engine::TemplateRef& projectile,
                                       const engine::Ref<engine::SceneObject>& spawn) {
    const engine::Template* source = projectile.get();
    if (!source || !spawn)
        return nullptr;
    engine::SceneObject* shot = world().instantiate(*source);
    if (!shot)
        return nullptr;
    // Instances may be reused ones, so position, rotation and velocity are set afresh on each
    // launch.
    shot->pose.setPosition(spawn->pose.position());
    shot->pose.setRotation(spawn->pose.rotation());
    // The spawn's local +Z axis is the flight direction: an unrotated spawn at the default speed
    // gives (0, 0, 12). A projectile without a Bullet is placed but gets no velocity here.
    if (Bullet* flying = shot->find<Bullet>())
        flying->Init(spawn->pose.rotation() * glm::vec3(0.0f, 0.0f, 1.0f) * _bulletSpeed);
    return shot;
}

void GunSprint::playSmoke() {
    if (_smokeSystem)
        _smokeSystem->play();
}

void GunSprint::registerType() {
    // shurikenDelay is registered because the frame tick schedules it by that name.
    engine::TypeRegistry::instance()
        .add<GunSprint>("GunSprint")
        .ENGINE_FIELD(bullet)
        .ENGINE_FIELD(shotgun1)
        .ENGINE_FIELD(shotgun2)
        .ENGINE_FIELD(shotgun3)
        .ENGINE_FIELD(shotgun4)
        .ENGINE_FIELD(_pistolSpawn)
        .ENGINE_FIELD(_Shotgun1Spawn)
        .ENGINE_FIELD(_Shotgun2Spawn)
        .ENGINE_FIELD(_Shotgun3Spawn)
        .ENGINE_FIELD(_Shotgun4Spawn)
        .ENGINE_FIELD(_smokeSystem)
        .ENGINE_FIELD(controller)
        .ENGINE_FIELD(_bulletSpeed)
        .ENGINE_FIELD(iscannon)
        .ENGINE_FIELD(isBow)
        .ENGINE_FIELD(isShuriken)
        .ENGINE_FIELD(isKnife)
        .ENGINE_FIELD(projectilesKept)
        .ENGINE_FIELD(chargeParticle)
        .ENGINE_FIELD(cameraAnim)
        .method("shurikenDelay", &GunSprint::shurikenDelay);
}

} // namespace game
