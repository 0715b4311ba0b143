#include "ragdoll/characterscript.h"

#include "engine/TypeRegistry.h"

namespace game {

void characterscript::registerType() {
    engine::TypeRegistry::instance()
        .add<characterscript>("characterscript")
        .field("anim", &characterscript::anim)
        .field("eyes_Anim", &characterscript::eyes_Anim)
        .field("objecttoDrop", &characterscript::objecttoDrop)
        .field("parentNull", &characterscript::parentNull)
        .field("particles", &characterscript::particles)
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
        .field("newCharacterstatus", &characterscript::newCharacterstatus);
}

} // namespace game
