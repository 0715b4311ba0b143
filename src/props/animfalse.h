#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/animation/AnimationController.h"

namespace game {

// Stops an animation when an animation or interface event calls `offAnim`.
class animfalse : public engine::Component {
public:
    engine::Ref<engine::AnimationController> anim;

    /// Disables `anim`.
    void offAnim() { anim->setEnabled(false); }

    static void registerType();
};

} // namespace game
