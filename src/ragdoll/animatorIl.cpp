/*
 * Turns a character's head toward the aim pointer: the first frame finds the controller, and each
 * look-at pass applies the target while isActiveIk is set.
 */
#include "ragdoll/animatorIl.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "game_core/LevelFlow.h"

namespace game {

void lookAtAimPointer(engine::AnimationController& animator) {
    animator.setLookAtWeight(1.0f);
    // Without a level manager or a pointer the weight is still set, but no new target position is
    // given.
    if (LevelFlow::current && LevelFlow::current->Pointer)
        animator.setLookAtPosition(LevelFlow::current->Pointer->pose.position());
}

void animatorIl::onFirstFrame() {
    SelfAnimator = object().find<engine::AnimationController>();
}

void animatorIl::onLookAtPass(engine::AnimationController&) {
    if (SelfAnimator && isActiveIk)
        lookAtAimPointer(*SelfAnimator);
}

void animatorIl::registerType() {
    engine::TypeRegistry::instance()
        .add<animatorIl>("animatorIl")
        .ENGINE_FIELD(SelfAnimator)
        .ENGINE_FIELD(isActiveIk);
}

} // namespace game
