#pragma once

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/Material.h"

#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace engine {
class AnimationController;
class AudioSource;
class Camera;
class RigidBody;
class UiRect;
} // namespace engine

namespace game {

class LookAtObject;
class characterscript;

// The drag input of the web shooter and the rope, one instance per mode. While the first finger
// is down in the touch area the arm turns to the point under it, a line runs from the hand to
// that point, and the first body with a rigid body under the finger hangs on a spring handle that
// follows the finger at its grab depth. Lifting the finger lets go; a character let go is knocked
// out where it is.
//
//   onFirstFrame  the web is in (IsWebThrown);
//   onFrameTick   TouchCall: area test, then shoot, move or release.
class WebHandInputManager : public engine::Component {
public:
    engine::Ref<engine::Camera> PlayerCamera;
    engine::Ref<LookAtObject> PlayerArmLookAt;
    engine::LayerMask Mask = engine::allLayers;
    float MaxDistanceFromCamera = 10.0f;
    engine::Ref<engine::SceneObject> TargetObjectPos;
    engine::Ref<engine::AnimationController> anim;
    engine::Ref<engine::UiRect> TouchInputArea;
    engine::Ref<engine::AudioSource> myFireAudioSource;
    engine::Ref<engine::SpringJoint> HandSpringObject;
    engine::Ref<engine::SceneObject> WebLineObject;
    engine::Ref<engine::SceneObject> WebLineEndPos;
    bool webController = false;
    bool ropeController = false;
    float _ForceApplytoRagDoll = 0.0f;
    float _ForceApplytoRagDollUP = 0.0f;
    engine::Material greymat;

    bool IsWebThrown = true;
    glm::vec3 PointerPosition{0.0f};
    engine::Ref<engine::SceneObject> InPointerObject;
    engine::TouchPhase touchPhase = engine::TouchPhase::Ended;
    glm::vec2 touchPosition{0.0f};
    glm::vec2 localTouchPoint{0.0f};
    bool UiTouchCheck = true;
    glm::vec3 pointIn3D{0.0f};
    engine::Ref<characterscript> charscript;
    bool ischaracterscriptnotnull = false;
    std::vector<engine::Ref<engine::RigidBody>> RagDollRb;

    void onFirstFrame() override { IsWebThrown = true; }
    void onFrameTick() override { TouchCall(); }
    void onDeactivated() override;

    /// The frame's whole work: the area test, then shoot, move or release.
    void TouchCall();
    /// Whether the first touch is down inside the touch area (and, until one is accepted, off the UI).
    bool IsInValidTouchArea();
    /// Aims through the touch and, with nothing held, grabs what the ray hits.
    void PointToTouchDirection();
    /// Puts the web out at a new touch, attaching the handle to a grabbed body.
    void ThrowWebLine(glm::vec3 PositionOfTouch);
    /// Moves the handle of a grabbed body after the finger.
    void MovingWebLine(glm::vec3 PositionOfTouch);
    /// Takes the web in: lets go of what it holds, knocking out a held character.
    void ThrowWebBall();
    /// Grabs the body the aim ray hit, if it has a rigid body.
    void CheckIfAnythingDragable();

    static void registerType();

private:
    engine::SceneObject* handle() const { return HandSpringObject ? &HandSpringObject->object() : nullptr; }
    bool handleActive() const;
    void attachHandle(glm::vec3 positionOfTouch);
    void detachHandle();
    void lookAt(engine::SceneObject* target);
    void retargetToAim();
    engine::SceneObject* grabbedObjectFor(const engine::CastHit& hit) const;
    void showGrabModel(engine::SceneObject& grabbed) const;
    void holdCharacter(engine::SceneObject& grabbed);
    glm::vec2 screenSize() const;
    engine::Camera* viewCamera() const;

    std::optional<engine::CastHit> aimHit_;
};

} // namespace game
