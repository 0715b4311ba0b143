#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class AnimationController;
class RigidBody;
} // namespace engine

namespace game {

// Something carried by an animation (a character under a balloon, on a toilet) that falls free when
// the balloon pops or the toilet breaks.
class level13 : public engine::Component {
public:
    engine::Ref<engine::AnimationController> anim;
    engine::Ref<engine::RigidBody> rb;

    /// Hands `rb` to physics and stops the animation.
    void release();

    static void registerType();
};

} // namespace game
