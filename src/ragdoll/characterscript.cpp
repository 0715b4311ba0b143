#include "ragdoll/characterscript.h"

#include "engine/TypeRegistry.h"

namespace game {

void characterscript::registerType() {
    engine::TypeRegistry::instance()
        .add<characterscript>("characterscript")
        .ENGINE_FIELD(anim)
        .ENGINE_FIELD(eyes_Anim)
        .ENGINE_FIELD(objecttoDrop)
        .ENGINE_FIELD(parentNull)
        .ENGINE_FIELD(particles)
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
        .ENGINE_FIELD(newCharacterstatus);
}

} // namespace game
