#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class AnimationController;
} // namespace engine

namespace game {

// The answer of a locked item to a tap: its animation plays for a second.
class lockedpanel : public engine::Component {
public:
    engine::Ref<engine::AnimationController> anim;

    /// Tap handler: enables the animation and switches it off a second later.
    void lockbutton();
    void animof();

    static void registerType();
};

} // namespace game
