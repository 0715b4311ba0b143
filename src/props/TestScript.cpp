/*
 * Appends a letter to an object's name on each frame tick while a flag is set.
 */
#include "props/TestScript.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"

namespace game {

void TestScript::onFrameTick() {
    // Three ticks turn "Head" into "Headaaa".
    if (changename && Head)
        Head->name += "a";
}

void TestScript::registerType() {
    engine::TypeRegistry::instance()
        .add<TestScript>("TestScript")
        .ENGINE_FIELD(changename)
        .ENGINE_FIELD(Head);
}

} // namespace game
