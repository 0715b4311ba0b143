#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/animation/AnimationController.h"

namespace game {

// The look-at of a character: while switched on (by the player controller, for the character
// under the aim), its animation turns the head toward the level manager's aim pointer.
class animatorIl : public engine::Component, public engine::LookAtListener {
public:
    engine::Ref<engine::AnimationController> SelfAnimator;
    bool isActiveIk = false;

    void onFirstFrame() override;
    void onLookAtPass(engine::AnimationController& controller) override;

    static void registerType();
};

/// Sets full look-at weight on `animator` toward the level manager's aim pointer, as both the
/// character and the ragdoll body do in their look-at pass while their look-at is on.
void lookAtAimPointer(engine::AnimationController& animator);

} // namespace game
