/*
 * Switches scene objects on and off for a splash, a water surface and a shattering prop, and
 * registers the handlers that are called by name.
 */
#include "props/GeneralScript.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"

namespace game {

void GeneralScript::OnSplashWater() {
    SplashWater->object().setActive(true);
    SplashWater->play();
}

void GeneralScript::ONwaterAfterDelay() {
    if (OnWater)
        OnWater->setActive(true);
}

void GeneralScript::shatter() {
    for (const auto& piece : Sheeshas)
        if (piece)
            piece->setActive(true);
    // An empty Sheeshas still hides the object, leaving nothing in its place.
    object().setActive(false);
}

void GeneralScript::registerType() {
    // The name ONwaterAfterDelay must match the string that onFirstFrame passes to invoke.
    engine::TypeRegistry::instance()
        .add<GeneralScript>("GeneralScript")
        .ENGINE_FIELD(SplashWater)
        .ENGINE_FIELD(OnWater)
        .ENGINE_FIELD(Sheeshas)
        .method("OnSplashWater", &GeneralScript::OnSplashWater)
        .method("ONwaterAfterDelay", &GeneralScript::ONwaterAfterDelay);
}

} // namespace game
