/*
 * Switches its own object off in a frame that reports a pointer press; it has no fields to
 * register.
 */
#include "ui/onboardingnew.h"

#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"

namespace game {

void onboardingnew::onFrameTick() {
    if (world().input().pointerPressed())
        object().setActive(false);
}

void onboardingnew::registerType() {
    engine::TypeRegistry::instance().add<onboardingnew>("onboardingnew");
}

} // namespace game
