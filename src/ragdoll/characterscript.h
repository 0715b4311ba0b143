#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/animation/AnimationController.h"

namespace game {

// A ragdoll character of a level. For now it carries what the level flow needs of it: its body
// animation (whose controller asset a level may swap) and its scene objects.
class characterscript : public engine::Component {
public:
    engine::Ref<engine::AnimationController> anim;
    engine::Ref<engine::AnimationController> eyes_Anim;
    engine::Ref<engine::SceneObject> objecttoDrop;
    bool parentNull = false;
    engine::Ref<engine::SceneObject> particles;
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

    static void registerType();
};

} // namespace game
