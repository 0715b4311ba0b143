#pragma once

#include "engine/Input.h"
#include "engine/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Ray.h"
#include "game_core/PlayerArm.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {
class AnimationController;
class UiRect;
} // namespace engine

namespace game {

class animatorIl;

// The weapon the player aims and fires; every weapon object carries one and only the active
// mode's works. Each frame it filters the touches (over the UI, the bottom eighth of the screen),
// aims the pivot and the shared aim pointer through the touch, switches on the look-at of the
// character under the finger, steps the punch arm, and on press and release plays the weapon's
// charge, throw or shot. The throwers read `canFire` to launch their projectiles.
//
//   onFirstFrame  records the arm and pivot, faces InitialLookAt, "StartGame" in 0.5 s;
//   onFrameTick   input filter, aim, press, arm step, release.
class PlayerController : public PlayerArm {
public:
    /// Touches below this share of the screen height are refused.
    static constexpr float bottomStripShare = 0.125f;

    engine::Ref<engine::SceneObject> Pointer;
    engine::Ref<engine::SceneObject> Punchpos;
    engine::Ref<engine::SceneObject> Pivot;
    engine::Ref<engine::UiRect> pointer_2D;
    glm::vec3 mousePositionInWorld{0.0f};
    bool istap = false;
    float PunchSpeed = 0.0f;
    glm::vec3 PuchstartPos{0.0f};
    glm::vec3 PivotStartpos{0.0f};
    glm::quat PivotStartRot{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ray ray;
    glm::vec3 initialScale{1.0f};
    engine::Touch touch;
    glm::vec3 temp{0.0f};
    float maxlengthofPunch = 0.0f;
    float minlengthofPunch = 0.0f;
    engine::LayerMask layermask = engine::allLayers;
    engine::LayerMask layermask1 = 0;
    engine::Ref<engine::AnimationController> Punchanimator;
    float PunchDelay = 0.0f;
    bool isSecondArm = false;
    float delayInSecondArmstart = 0.0f;
    engine::Ref<animatorIl> IK_Anim;
    float sdinsas = 0.0f;
    bool IsGameOver = true;
    engine::Ref<engine::SceneObject> InitialLookAt;
    bool _stopgameplayToProduceEffect = false;
    std::vector<engine::Ref<engine::UiRect>> raycastResults;
    bool onceforGamePlaybtns = true;
    bool cannon = false;
    bool bow = false;
    bool shuriken = false;
    engine::Ref<engine::SceneObject> m4sound;
    engine::Ref<engine::SceneObject> aksound;
    engine::Ref<engine::SceneObject> bullettrans;
    glm::quat PunchtoComeRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool canFire = false;
    engine::Ref<engine::SceneObject> muzzle;
    int fingerId = 0;
    glm::vec2 eventData{0.0f}; // where the last pointer event for a touch was built

    void onFirstFrame() override;
    void onFrameTick() override;

    /// Accepts input from now on.
    void StartGame();
    /// Sends the arm back to its idle state and stops the weapon animation.
    void ResetPucnch();
    /// Stops the weapon animation.
    void animOff();
    /// Whether the primary pointer is over a UI element.
    bool IsPointerOverUIElement();
    /// Whether any touch that is down lies over a UI element.
    bool IsPointerOverUIElementUsingTouch();
    /// Whether the first touch lies in the refused bottom strip (an eighth, despite the name);
    /// resets the arm when it does.
    bool IsTouchInBottomThirdOfScreen();
    /// Whether input is accepted.
    bool acceptsInput() const { return !IsGameOver && !_stopgameplayToProduceEffect; }

    static void registerType();

private:
    bool inputRefused();
    void refuseInput();
    void aim();
    void aimAt(const glm::vec3& point);
    void press();
    // Returns false when the second arm's wait ends the frame step.
    bool stepArm();
    void release();
    void setArmLength(float z);
    float clampArm(float z) const;
};

} // namespace game
