#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace engine {
class AnimationController;
class BoxCollider;
class MeshRenderer;
class RigidBody;
class SkinnedMeshRenderer;
class SplineFollower;
} // namespace engine

namespace game {

class animatorIl;

// A ragdoll character of a level: what a knock-out needs of it (its animation controllers, bone
// bodies, extras and the skins that turn grey) and the state of the "animChange" blend that the
// level manager steps. A level lists its characters by this component.
class characterscript : public engine::Component {
public:
    engine::Ref<engine::AnimationController> anim;
    engine::Ref<engine::AnimationController> eyes_Anim;
    std::vector<engine::Ref<engine::RigidBody>> Ragdoll_Rb;
    engine::Ref<animatorIl> IKAnim;
    engine::Ref<engine::SceneObject> objecttoDrop;
    bool parentNull = false;
    std::string idleClip;
    engine::Ref<engine::SplineFollower> splinefollow;
    engine::Ref<engine::BoxCollider> colliderR;
    engine::Ref<engine::SceneObject> particles;
    engine::Ref<engine::SkinnedMeshRenderer> bodyskin;
    engine::Ref<engine::SkinnedMeshRenderer> headskin;
    engine::Ref<engine::MeshRenderer> redWing;
    engine::Ref<engine::SceneObject> SecondRagdoll;
    bool OnSecondRagdoll = false;
    bool legBreak = false;
    float targetValue = 0.3f;
    float currentValue = 0.0f;
    float duration = 1.0f;
    float elapsedTime = 0.0f;
    bool leghit = false;
    bool sit = false;
    bool levelthree = false;
    bool changeHits = false;
    bool newCharacterstatus = false;

    /// The name of the float that the blend step drives.
    static constexpr std::string_view blendParameter = "animChange";

    void onFirstFrame() override;

    /// Reveals SecondRagdoll one second from now.
    void onsecondragdoll();
    /// Activates SecondRagdoll when there is one.
    void delay();
    /// One frame of the "animChange" blend toward targetValue; false when the blend had finished,
    /// in which case it wrote nothing and made ready the next blend, 0.3 higher.
    bool blendStep(float deltaTime);

    static void registerType();

private:
    void lookUpSkins();
};

} // namespace game
