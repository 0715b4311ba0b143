#include "ragdoll/characterscript.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/path/SplineFollower.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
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

void characterscript::onsecondragdoll() {
    invoke("delay", 1.0f);
}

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
        .ENGINE_FIELD(anim)
        .ENGINE_FIELD(eyes_Anim)
        .ENGINE_FIELD(Ragdoll_Rb)
        .ENGINE_FIELD(IKAnim)
        .ENGINE_FIELD(objecttoDrop)
        .ENGINE_FIELD(parentNull)
        .ENGINE_FIELD(idleClip)
        .ENGINE_FIELD(splinefollow)
        .ENGINE_FIELD(colliderR)
        .ENGINE_FIELD(particles)
        .ENGINE_FIELD(bodyskin)
        .ENGINE_FIELD(headskin)
        .ENGINE_FIELD(redWing)
        .ENGINE_FIELD(SecondRagdoll)
        .ENGINE_FIELD(OnSecondRagdoll)
        .ENGINE_FIELD(legBreak)
        .ENGINE_FIELD(targetValue)
        .ENGINE_FIELD(currentValue)
        .ENGINE_FIELD(duration)
        .ENGINE_FIELD(elapsedTime)
        .ENGINE_FIELD(leghit)
        .ENGINE_FIELD(sit)
        .ENGINE_FIELD(levelthree)
        .ENGINE_FIELD(changeHits)
        .ENGINE_FIELD(newCharacterstatus)
        .method("onsecondragdoll", &characterscript::onsecondragdoll)
        .method("delay", &characterscript::delay);
}

} // namespace game
