#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/animation/AnimationController.h"

#include <vector>

namespace engine {
class CapsuleCollider;
class RigidBody;
} // namespace engine

namespace game {

// A ragdoll body: a ragdoll whose root carries the tag "Ragdoll", this component, its animation
// controller and its standing capsule. It switches all its bone bodies between animated
// (kinematic, colliders off) and physical, and looks at the aim pointer while its look-at is on.
// It does not count towards level completion.
class RagDollData : public engine::Component, public engine::LookAtListener {
public:
    std::vector<engine::Ref<engine::RigidBody>> RagDollRb;
    engine::Ref<engine::SceneObject> headbone;
    engine::Ref<engine::RigidBody> RbParent;
    engine::Ref<engine::CapsuleCollider> Cpcollider;
    bool enableragdoll = false;
    bool LookAtCam = false;
    engine::Ref<engine::AnimationController> SelfAnimator;
    float howmuchDelay = 0.0f;
    bool isdied = false;
    bool isActiveIk = false;
    engine::Ref<engine::SceneObject> HeadToLookAt;
    bool ChangeAnimofOtherRagdolls = false;
    bool isOffParticles = false;
    engine::Ref<engine::SceneObject> ParticlestoOff;
    bool TurnOnOtherRagDoll = false;
    bool UnParentObj = false;
    std::vector<engine::Ref<engine::SceneObject>> Unparentobjectsare;

    void onFirstFrame() override;
    void onLookAtPass(engine::AnimationController& controller) override;

    /// Makes every bone body physical and switches its collider on.
    void EnableRagdoll();
    /// Makes every bone body kinematic (animated) and switches its collider off.
    void DisableRagdoll();
    /// The delta time summed over every look-at pass.
    float lookAtTime() const { return ikDelayTimer; }

    static void registerType();

private:
    void switchBones(bool physical);

    float ikDelayTimer = 0.0f;
};

} // namespace game
