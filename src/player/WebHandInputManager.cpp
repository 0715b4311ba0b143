/*
 * Drives a grab and drag from the first touch. TouchCall() tests the touch,
 * PointToTouchDirection() casts the aim ray and may set InPointerObject, then ThrowWebLine() or
 * MovingWebLine() ties the spring handle to that object and moves it, until ThrowWebBall() lets
 * go. The aim has to run before the line methods, as they act on the object it found. IsWebThrown
 * is true while the web is in and false while it is out, and an active handle object stands for a
 * connected spring.
 */
#include "player/WebHandInputManager.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/animation/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRect.h"
#include "player/LookAtObject.h"
#include "player/turnonweb.h"
#include "ragdoll/KnockOut.h"
#include "ragdoll/characterscript.h"

#include <string_view>

namespace game {
namespace {

bool isForeArm(std::string_view name) {
    return name == "mixamorig:LeftForeArm" || name == "mixamorig:RightForeArm";
}

bool isUpperArm(std::string_view name) {
    return name == "mixamorig:LeftArm" || name == "mixamorig:RightArm";
}

// The bone a grab on an arm drags instead, by its place in the character's body list.
constexpr size_t foreArmGrabBone = 0;
constexpr size_t upperArmGrabBone = 5;

void setShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object)
        object->setActive(shown);
}

} // namespace

void WebHandInputManager::onDeactivated() {
    // A mode switch or a scene load while holding lets go without the release's knock-out: the
    // finger never lifted.
    detachHandle();
    InPointerObject = nullptr;
    // charscript and RagDollRb keep their last values; clearing this flag is what stops a later
    // ThrowWebBall() from knocking that character out.
    ischaracterscriptnotnull = false;
}

void WebHandInputManager::TouchCall() {
    if (IsInValidTouchArea()) {
        glm::vec3 position(touchPosition, 0.0f);
        switch (touchPhase) {
        case engine::TouchPhase::Began:
            PointToTouchDirection();
            ThrowWebLine(position);
            break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            PointToTouchDirection();
            MovingWebLine(position);
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled:
            ThrowWebBall();
            break;
        }
        return;
    }
    // Losing the touch or leaving the area releases once; after that IsWebThrown is true and idle
    // frames skip the call.
    if (!IsWebThrown)
        ThrowWebBall();
}

// UiTouchCheck stays true until a touch is accepted, so a touch that starts over the UI is refused
// while an accepted drag may pass over UI elements. Lifting the finger or leaving the area turns
// the check on again.
bool WebHandInputManager::IsInValidTouchArea() {
    if (!TouchInputArea || !TouchInputArea->object().activeInHierarchy())
        return false;
    const engine::Input& input = world().input();
    if (input.touchCount() == 0) {
        UiTouchCheck = true;
        return false;
    }
    const engine::Touch& touch = input.touch(0);
    touchPhase = touch.phase;
    touchPosition = touch.position;
    if (UiTouchCheck && world().ui().pointerOverUi(touch.position))
        return false;
    engine::UiRect::Rect area = TouchInputArea->screenRect(screenSize());
    localTouchPoint = touch.position - (area.min + area.max) * 0.5f;
    // Minimum edges belong to the area and maximum edges do not: with x from 100 to 300, 100 is
    // inside and 300 outside.
    bool inside = touch.position.x >= area.min.x && touch.position.y >= area.min.y &&
                  touch.position.x < area.max.x && touch.position.y < area.max.y;
    UiTouchCheck = !inside;
    return inside;
}

// A level that brings its own camera switches the scene's off; the finger is then seen through the
// level's camera, or the drag would aim and move through a view nobody sees.
engine::Camera* WebHandInputManager::viewCamera() const {
    if (PlayerCamera && PlayerCamera->activeAndEnabled())
        return PlayerCamera.get();
    return engine::Camera::main(world());
}

// Runs on the first frame of a touch and on the later ones, so a finger that slides onto a body
// mid-drag grabs it too. When the ray misses, the aim point lies MaxDistanceFromCamera along it,
// which still gives the arm and the line a place to point at.
void WebHandInputManager::PointToTouchDirection() {
    engine::Camera* camera = viewCamera();
    if (!camera)
        return;
    engine::Ray ray = camera->screenPointToRay(touchPosition, screenSize());
    aimHit_ = world().physics().rayCast(ray.origin, ray.direction, MaxDistanceFromCamera, Mask);
    if (aimHit_) {
        pointIn3D = aimHit_->point;
        if (!InPointerObject)
            CheckIfAnythingDragable();
    } else {
        pointIn3D = ray.origin + ray.direction * MaxDistanceFromCamera;
    }
    if (TargetObjectPos)
        TargetObjectPos->pose.setPosition(pointIn3D);
    if (PlayerArmLookAt && !PlayerArmLookAt->enabled())
        PlayerArmLookAt->setEnabled(true);
    if (InPointerObject) {
        // With an arm present, this retargets only when the held object is not yet its target,
        // which spares re-parenting the line end on each frame.
        if (!PlayerArmLookAt || PlayerArmLookAt->ToLookAtObject.get() != InPointerObject.get())
            lookAt(InPointerObject.get());
        return;
    }
    retargetToAim();
}

// Unless exactly one of the arm's target and the aim target is missing, the arm and the line end
// go back to the aim target.
void WebHandInputManager::retargetToAim() {
    bool armTargetMissing = !PlayerArmLookAt || !PlayerArmLookAt->ToLookAtObject;
    bool aimTargetMissing = !TargetObjectPos;
    if (armTargetMissing != aimTargetMissing)
        return;
    lookAt(TargetObjectPos.get());
}

// As a child at local zero, the line end rides along with its target and needs no update per
// frame. A null target clears the arm's target but leaves the line end where it was.
void WebHandInputManager::lookAt(engine::SceneObject* target) {
    if (PlayerArmLookAt)
        PlayerArmLookAt->ToLookAtObject = target;
    if (!WebLineEndPos || !target)
        return;
    WebLineEndPos->setParent(target, false);
    WebLineEndPos->pose.setLocalPosition(glm::vec3(0.0f));
}

void WebHandInputManager::CheckIfAnythingDragable() {
    if (!aimHit_ || !aimHit_->collider || !aimHit_->collider->object().find<engine::RigidBody>())
        return;
    engine::SceneObject* grabbed = grabbedObjectFor(*aimHit_);
    if (!grabbed)
        return;
    InPointerObject = grabbed;
    showGrabModel(*grabbed);
    holdCharacter(*grabbed);
}

// A grab on an arm drags a bone of the body instead, so the character hangs by its trunk.
engine::SceneObject* WebHandInputManager::grabbedObjectFor(const engine::CastHit& hit) const {
    engine::SceneObject& hitObject = hit.collider->object();
    std::string_view name = hitObject.name;
    bool foreArm = isForeArm(name);
    if (!foreArm && !isUpperArm(name))
        return &hitObject;
    characterscript* character = hitObject.findInParents<characterscript>();
    size_t bone = foreArm ? foreArmGrabBone : upperArmGrabBone;
    // Without a character, with a body list too short or with an empty entry, the bone that was
    // hit is dragged itself. A list of five bodies ends at index 4, so an upper-arm grab, which
    // asks for 5, takes this path.
    if (!character || bone >= character->Ragdoll_Rb.size() || !character->Ragdoll_Rb[bone])
        return &hitObject;
    return &character->Ragdoll_Rb[bone]->object();
}

void WebHandInputManager::showGrabModel(engine::SceneObject& grabbed) const {
    turnonweb* models = grabbed.find<turnonweb>();
    if (!models)
        return;
    if (webController)
        setShown(models->webModel, true);
    if (ropeController)
        setShown(models->ropeModel, true);
}

// Hands the character over to physics: a running animator would keep posing the bones, and
// kinematic bodies do not respond to the spring. The script and body list saved here are what
// ThrowWebBall() passes to KnockOut::dropped().
void WebHandInputManager::holdCharacter(engine::SceneObject& grabbed) {
    characterscript* character = grabbed.findInParents<characterscript>();
    if (!character)
        return;
    charscript = character;
    if (character->anim)
        character->anim->setEnabled(false);
    ischaracterscriptnotnull = true;
    RagDollRb = character->Ragdoll_Rb;
    for (const engine::Ref<engine::RigidBody>& body : RagDollRb)
        if (body)
            body->setKinematic(false);
}

bool WebHandInputManager::handleActive() const {
    engine::SceneObject* spring = handle();
    return spring && spring->activeSelf();
}

// Does nothing while the handle is active, so MovingWebLine() can call it on each frame.
// PointerPosition keeps the finger's offset from the handle on screen, and its z the negated
// depth, since touches have z 0. A touch at (300, 400, 0) with the handle at (280, 390, 7) stores
// (20, 10, -7); a move to (350, 400, 0) then gives (330, 390, 7), the same depth as at the grab.
void WebHandInputManager::attachHandle(glm::vec3 positionOfTouch) {
    engine::SceneObject* spring = handle();
    if (!spring || !InPointerObject || spring->activeSelf())
        return;
    spring->setActive(true);
    spring->pose.setPosition(InPointerObject->pose.position());
    HandSpringObject->connect(InPointerObject->find<engine::RigidBody>());
    engine::Camera* camera = viewCamera();
    glm::vec3 onScreen =
        camera ? camera->worldToScreenPoint(spring->pose.position(), screenSize()) : glm::vec3(0.0f);
    PointerPosition = positionOfTouch - onScreen;
}

void WebHandInputManager::detachHandle() {
    if (!handleActive())
        return;
    HandSpringObject->release();
    handle()->setActive(false);
}

void WebHandInputManager::ThrowWebLine(glm::vec3 PositionOfTouch) {
    // The sound, line and trigger come once per throw, as ThrowWebBall() has to set IsWebThrown
    // again first.
    if (IsWebThrown) {
        IsWebThrown = false;
        setShown(WebLineObject, true);
        setShown(TargetObjectPos, true);
        if (myFireAudioSource)
            myFireAudioSource->play();
        if (anim) {
            anim->setTrigger("Shoot");
            anim->resetTrigger("Idle");
        }
    }
    if (InPointerObject)
        attachHandle(PositionOfTouch);
    else
        detachHandle();
}

void WebHandInputManager::MovingWebLine(glm::vec3 PositionOfTouch) {
    if (!InPointerObject)
        return;
    // Covers a body grabbed in mid-drag, for which ThrowWebLine() had nothing to attach.
    attachHandle(PositionOfTouch);
    engine::SceneObject* spring = handle();
    engine::Camera* camera = viewCamera();
    if (!spring || !camera)
        return;
    glm::vec3 screenPoint = PositionOfTouch - PointerPosition;
    spring->pose.setPosition(camera->screenToWorldPoint(screenPoint, screenSize()));
}

void WebHandInputManager::ThrowWebBall() {
    IsWebThrown = true;
    setShown(WebLineObject, false);
    setShown(TargetObjectPos, false);
    if (anim) {
        anim->setTrigger("Idle");
        anim->resetTrigger("Shoot");
    }
    // charscript may still refer to a character from an earlier hold, so the flag decides whether
    // this one has a character to knock out.
    if (ischaracterscriptnotnull && charscript)
        KnockOut::dropped(*charscript, RagDollRb, {_ForceApplytoRagDoll, _ForceApplytoRagDollUP}, greymat);
    ischaracterscriptnotnull = false;
    if (!InPointerObject)
        return;
    InPointerObject = nullptr;
    detachHandle();
    // The arm and the line end still point at the dropped object, so they go back to the aim
    // target.
    retargetToAim();
}

glm::vec2 WebHandInputManager::screenSize() const {
    return world().input().screenSize();
}

void WebHandInputManager::registerType() {
    engine::TypeRegistry::instance()
        .add<WebHandInputManager>("WebHandInputManager")
        .ENGINE_FIELD(PlayerCamera)
        .ENGINE_FIELD(PlayerArmLookAt)
        .ENGINE_FIELD(Mask)
        .ENGINE_FIELD(MaxDistanceFromCamera)
        .ENGINE_FIELD(TargetObjectPos)
        .ENGINE_FIELD(anim)
        .ENGINE_FIELD(TouchInputArea)
        .ENGINE_FIELD(myFireAudioSource)
        .ENGINE_FIELD(HandSpringObject)
        .ENGINE_FIELD(WebLineObject)
        .ENGINE_FIELD(WebLineEndPos)
        .ENGINE_FIELD(webController)
        .ENGINE_FIELD(ropeController)
        .ENGINE_FIELD(_ForceApplytoRagDoll)
        .ENGINE_FIELD(_ForceApplytoRagDollUP)
        .ENGINE_FIELD(greymat);
}

} // namespace game
