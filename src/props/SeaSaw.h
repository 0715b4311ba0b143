#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {
class AnimationController;
} // namespace engine

namespace game {

// A seesaw that the punch hand stops: the hand's touch halts its rocking animation and hands its
// riders over to the level, so that they stay where they are when the seesaw moves no more.
class SeaSaw : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> Ragdolls;
    engine::Ref<engine::SceneObject> LevelParent;
    engine::Ref<engine::AnimationController> SeasawAnim;

    void onContactBegin(const engine::Contact& contact) override;

    static void registerType();
};

} // namespace game
