#include "ragdoll/animatorIl.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "game_flow/GamePlayManager.h"

namespace game {

void lookAtAimPointer(engine::AnimationController& animator) {
    animator.setLookAtWeight(1.0f);
    if (GamePlayManager::Instance && GamePlayManager::Instance->Pointer)
        animator.setLookAtPosition(GamePlayManager::Instance->Pointer->pose.position());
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
