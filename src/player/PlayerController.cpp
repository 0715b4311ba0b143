/*
 * Turns one finger into aiming, arm movement and weapon effects, in a fixed order each frame. A
 * touch refused by the UI or bottom-strip tests ends the frame; otherwise the code sets canFire,
 * aims by ray cast, handles a press, steps the arm and last handles a release. Between frames,
 * istap and IsScalingUp hold the arm's state and sdinsas the second arm's remaining wait. The
 * scale and rotation recorded on the first frame are what later steps return to, and input stays
 * closed until StartGame() clears IsGameOver.
 */
#include "player/PlayerController.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRect.h"
#include "game_core/LevelFlow.h"
#include "game_core/StoredKeys.h"
#include "ragdoll/animatorIl.h"
#include "ragdoll/characterscript.h"

#include <algorithm>
#include <limits>

namespace game {
namespace {

constexpr float unlimited = std::numeric_limits<float>::max();

bool isDown(engine::TouchPhase phase) {
    return phase == engine::TouchPhase::Began || phase == engine::TouchPhase::Moved ||
           phase == engine::TouchPhase::Stationary;
}

int selectedSkin() {
    return readStored(keys::SelectedSkin);
}

// The looping fire sounds and the firing animation belong to the automatic skins only.
bool automaticSkin(int skin) {
    return skin == 2 || skin == 3;
}

void deactivate(const engine::Ref<engine::SceneObject>& object) {
    if (object)
        object->setActive(false);
}

} // namespace

void PlayerController::onFirstFrame() {
    if (Punchpos) {
        PuchstartPos = Punchpos->pose.position();
        initialScale = Punchpos->pose.localScale();
        // The arm's scale in the scene doubles as its shortest length, so the minimum is derived
        // here and is not a registered field.
        minlengthofPunch = initialScale.z;
    }
    if (Pivot) {
        PivotStartRot = Pivot->pose.rotation();
        PivotStartpos = Pivot->pose.position();
    }
    sdinsas = delayInSecondArmstart;
    LevelFlow* manager = LevelFlow::current.get();
    if (manager)
        Pointer = manager->Pointer;
    // PivotStartRot is taken before this turn and PunchtoComeRot after it, so a finished punch
    // returns to facing InitialLookAt.
    if (Pivot && InitialLookAt)
        Pivot->pose.lookAt(InitialLookAt->pose.position());
    if (Pivot)
        PunchtoComeRot = Pivot->pose.rotation();
    raycastResults.clear();
    if (manager)
        pointer_2D = manager->Pointer_2D;
    invoke("StartGame", 0.5f);
}

void PlayerController::onFrameTick() {
    if (inputRefused()) {
        refuseInput();
        return;
    }
    if (!acceptsInput())
        return;
    canFire = true;
    if (world().input().touchCount() == 1)
        aim();
    press();
    if (!stepArm())
        return;
    release();
}

// Each test runs only when the one before found nothing, as a finger on a button must not also
// reset the arm. A frame without a touch or a change of the pointer has nothing to refuse: no
// press, release or aim can happen in it, so it casts nothing over the UI.
bool PlayerController::inputRefused() {
    const engine::Input& input = world().input();
    if (input.touchCount() == 0 && !input.pointerPressed() && !input.pointerReleased())
        return false;
    return IsPointerOverUIElement() || IsPointerOverUIElementUsingTouch() || IsTouchInBottomThirdOfScreen();
}

// Clears canFire for every skin, but stops the animation and looping sounds for skins 2 and 3
// only.
void PlayerController::refuseInput() {
    canFire = false;
    if (!automaticSkin(selectedSkin()))
        return;
    if (Punchanimator)
        Punchanimator->setEnabled(false);
    deactivate(m4sound);
    deactivate(aksound);
}

// Casts two rays through the first finger, one per layer mask. The order matters: a hit on
// layermask switches off the look-at kept in IK_Anim, then a hit on layermask1 stores and switches
// on that of the character under the finger. When both hit, the second point wins; when neither
// does, pointer, pivot and look-at stay as they were.
void PlayerController::aim() {
    engine::Input& input = world().input();
    touch = input.touch(0);
    fingerId = touch.fingerId;
    istap = false;
    engine::Camera* camera = engine::Camera::main(world());
    if (!camera)
        return;
    ray = camera->screenPointToRay(touch.position);
    engine::PhysicsWorld& physics = world().physics();
    if (auto hit = physics.rayCast(ray.origin, ray.direction, unlimited, layermask)) {
        aimAt(hit->point);
        if (IK_Anim)
            IK_Anim->isActiveIk = false;
    }
    if (auto hit = physics.rayCast(ray.origin, ray.direction, unlimited, layermask1)) {
        // A collider on these layers without a character above it aims without a look-at.
        if (characterscript* character = hit->object->findInParents<characterscript>()) {
            IK_Anim = character->IKAnim;
            if (IK_Anim)
                IK_Anim->isActiveIk = true;
        }
        aimAt(hit->point);
    }
}

void PlayerController::aimAt(const glm::vec3& point) {
    mousePositionInWorld = point;
    if (Pointer)
        Pointer->pose.setPosition(point);
    dirtpos = point;
    if (Pivot)
        Pivot->pose.lookAt(point);
}

void PlayerController::press() {
    if (!world().input().pointerPressed())
        return;
    if (Punchpos)
        Punchpos->pose.setLocalScale(initialScale);
    if (canFire && (cannon || bow) && Punchanimator)
        Punchanimator->setTrigger("Charge");
}

// Changes the arm's z scale by PunchSpeed per frame while istap is set, up to the maximum and back
// to the minimum. From 1 to 2 at a speed of 0.25, growing takes four frames and shrinking four
// more. Reaching the minimum ends the stroke: istap is cleared and the pivot turns back to its
// resting rotation.
bool PlayerController::stepArm() {
    if (!Punchpos)
        return true;
    float z = Punchpos->pose.localScale().z;
    if (!istap) {
        temp = Punchpos->pose.localScale();
        temp.z = clampArm(z - PunchSpeed);
        if (z <= minlengthofPunch)
            IsScalingUp = true;
        return true;
    }
    if (IsScalingUp) {
        if (isSecondArm && sdinsas > 0.0f) {
            sdinsas -= world().time().deltaTime();
            return false;
        }
        setArmLength(clampArm(z + PunchSpeed));
        // The clamp turns an overshoot into the maximum itself, so the direction flips on that
        // same step: with a maximum of 2, 1.9 plus 0.25 becomes 2.
        if (Punchpos->pose.localScale().z >= maxlengthofPunch)
            IsScalingUp = false;
        return true;
    }
    setArmLength(clampArm(z - PunchSpeed));
    if (Punchpos->pose.localScale().z <= minlengthofPunch) {
        IsScalingUp = true;
        istap = false;
        if (Pivot)
            Pivot->pose.setRotation(PunchtoComeRot);
    }
    return true;
}

void PlayerController::release() {
    if (!world().input().pointerReleased())
        return;
    LevelFlow* manager = LevelFlow::current.get();
    // Thrown weapons finish here and do not reach the skin code below. The cannon's sound wins
    // over the bow's when both are set, and shuriken alone plays none.
    if (cannon || bow || shuriken) {
        if (Punchanimator)
            Punchanimator->setTrigger("Throw");
        if (manager && cannon)
            manager->PlaycannnoSound();
        else if (manager && bow)
            manager->PlaybowSound();
        return;
    }
    int skin = selectedSkin();
    // This range test is why the default case below can only mean skin 3.
    if (skin < 0 || skin > 3)
        return;
    sdinsas = delayInSecondArmstart;
    if (muzzle)
        muzzle->setActive(true);
    // refuseInput() or animOff() may have left the animator disabled, so it is enabled before it
    // plays.
    if (Punchanimator) {
        Punchanimator->setEnabled(true);
        Punchanimator->play(Punchanimator->state);
    }
    if (!manager)
        return;
    switch (skin) {
    case 0:
        manager->PlaypistolSound();
        break;
    case 1:
        manager->PlayshotgunSound();
        break;
    case 2:
        manager->PlayakoneSound();
        break;
    default:
        manager->Playm4oneSound();
        break;
    }
}

void PlayerController::setArmLength(float z) {
    glm::vec3 scale = Punchpos->pose.localScale();
    scale.z = z;
    Punchpos->pose.setLocalScale(scale);
}

// The minimum wins over the maximum when they cross.
float PlayerController::clampArm(float z) const {
    // With a minimum of 1 and a maximum of 0, a z of 1.5 is cut to 0 and then raised to 1.
    return std::max(minlengthofPunch, std::min(z, maxlengthofPunch));
}

void PlayerController::StartGame() {
    IsGameOver = false;
}

// The arm keeps its current scale here; press() is what restores the resting length.
void PlayerController::ResetPucnch() {
    IsScalingUp = true;
    istap = false;
    animOff();
}

void PlayerController::animOff() {
    if (Punchanimator)
        Punchanimator->setEnabled(false);
}

bool PlayerController::IsPointerOverUIElement() {
    world().ui().raycastAll(world().input().pointerPosition(), raycastResults);
    return !raycastResults.empty();
}

bool PlayerController::IsPointerOverUIElementUsingTouch() {
    engine::Input& input = world().input();
    for (int i = 0; i < input.touchCount(); ++i) {
        const engine::Touch& down = input.touch(i);
        if (!isDown(down.phase))
            continue;
        eventData = down.position;
        world().ui().raycastAll(eventData, raycastResults);
        if (!raycastResults.empty())
            return true;
    }
    return false;
}

bool PlayerController::IsTouchInBottomThirdOfScreen() {
    engine::Input& input = world().input();
    if (input.touchCount() == 0)
        return false;
    // Only the first touch counts. On a screen 1920 high the limit is 240, so a y of 239 is
    // refused and 240 passes.
    if (input.touch(0).position.y >= bottomStripShare * input.screenSize().y)
        return false;
    ResetPucnch();
    return true;
}

// onFirstFrame() invokes StartGame by name, so the string there and the name registered here must
// stay the same.
void PlayerController::registerType() {
    engine::TypeRegistry::instance()
        .add<PlayerController>("PlayerController")
        .ENGINE_FIELD(Pointer)
        .ENGINE_FIELD(Punchpos)
        .ENGINE_FIELD(Pivot)
        .ENGINE_FIELD(pointer_2D)
        .ENGINE_FIELD(istap)
        .ENGINE_FIELD(PunchSpeed)
        .ENGINE_FIELD(maxlengthofPunch)
        .ENGINE_FIELD(layermask)
        .ENGINE_FIELD(layermask1)
        .ENGINE_FIELD(IsScalingUp)
        .ENGINE_FIELD(Punchanimator)
        .ENGINE_FIELD(PunchDelay)
        .ENGINE_FIELD(isSecondArm)
        .ENGINE_FIELD(delayInSecondArmstart)
        .ENGINE_FIELD(IsGameOver)
        .ENGINE_FIELD(InitialLookAt)
        .ENGINE_FIELD(_stopgameplayToProduceEffect)
        .ENGINE_FIELD(cannon)
        .ENGINE_FIELD(bow)
        .ENGINE_FIELD(shuriken)
        .ENGINE_FIELD(m4sound)
        .ENGINE_FIELD(aksound)
        .ENGINE_FIELD(bullettrans)
        .ENGINE_FIELD(muzzle)
        .method("StartGame", &PlayerController::StartGame)
        .method("ResetPucnch", &PlayerController::ResetPucnch)
        .method("animOff", &PlayerController::animOff);
}

} // namespace game
