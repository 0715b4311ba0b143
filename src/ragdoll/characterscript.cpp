#include "ragdoll/characterscript.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "ragdoll/animatorIl.h"

#include <algorithm>

namespace game {

void characterscript::onFirstFrame() {
    if (!levelthree && !newCharacterstatus)
        lookUpSkins();
}

// The body skin is child 1 of the animated object and the head skin child 3; a character built
// otherwise sets levelthree or newCharacterstatus and names its skins itself.
void characterscript::lookUpSkins() {
    engine::SceneObject& animated = anim->object();
    engine::SceneObject* body = animated.child(1);
    engine::SceneObject* head = animated.child(3);
    bodyskin = body ? body->find<engine::SkinnedMeshRenderer>() : nullptr;
    headskin = head ? head->find<engine::SkinnedMeshRenderer>() : nullptr;
}

void characterscript::onsecondragdoll() { invoke("delay", 1.0f); }

void characterscript::delay() {
    if (SecondRagdoll)
        SecondRagdoll->setActive(true);
}

// Each frame moves the value a share t of the way from where it is now, not from where the blend
// began, so the value eases in toward the target.
bool characterscript::blendStep(float deltaTime) {
    if (elapsedTime < duration) {
        elapsedTime += deltaTime;
        float t = duration > 0.0f ? std::clamp(elapsedTime / duration, 0.0f, 1.0f) : 1.0f;
        currentValue = currentValue + (targetValue - currentValue) * t;
        if (anim)
            anim->setFloat(blendParameter, currentValue);
        return true;
    }
    elapsedTime = 0.0f;
    currentValue = targetValue;
    targetValue += 0.3f;
    return false;
}

void characterscript::registerType() {
    engine::TypeRegistry::instance()
        .add<characterscript>("characterscript")
        .field("anim", &characterscript::anim)
        .field("eyes_Anim", &characterscript::eyes_Anim)
        .field("Ragdoll_Rb", &characterscript::Ragdoll_Rb)
        .field("IKAnim", &characterscript::IKAnim)
        .field("objecttoDrop", &characterscript::objecttoDrop)
        .field("parentNull", &characterscript::parentNull)
        .field("idleClip", &characterscript::idleClip)
        .field("colliderR", &characterscript::colliderR)
        .field("particles", &characterscript::particles)
        .field("bodyskin", &characterscript::bodyskin)
        .field("headskin", &characterscript::headskin)
        .field("redWing", &characterscript::redWing)
        .field("SecondRagdoll", &characterscript::SecondRagdoll)
        .field("OnSecondRagdoll", &characterscript::OnSecondRagdoll)
        .field("legBreak", &characterscript::legBreak)
        .field("targetValue", &characterscript::targetValue)
        .field("currentValue", &characterscript::currentValue)
        .field("duration", &characterscript::duration)
        .field("elapsedTime", &characterscript::elapsedTime)
        .field("leghit", &characterscript::leghit)
        .field("sit", &characterscript::sit)
        .field("levelthree", &characterscript::levelthree)
        .field("changeHits", &characterscript::changeHits)
        .field("newCharacterstatus", &characterscript::newCharacterstatus)
        .method("onsecondragdoll", &characterscript::onsecondragdoll)
        .method("delay", &characterscript::delay);
}

} // namespace game
