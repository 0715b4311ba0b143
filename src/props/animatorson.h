#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class AnimationController;
} // namespace engine

namespace game {

// A button whose hit starts its own animation and those of the doors it opens.
class animatorson : public engine::Component {
public:
    engine::Ref<engine::AnimationController> leftdoor;
    engine::Ref<engine::AnimationController> rightdoor;
    engine::Ref<engine::AnimationController> ownAnim;

    /// Enables the doors that are set, then the button's own animation.
    void pressButton();

    static void registerType();
};

} // namespace game
