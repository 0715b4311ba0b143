/*
 * Walks through the hints by counting pointer releases in `count`, which stops at 2.
 */
#include "ui/onboarding.h"

#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"

namespace game {

void onboarding::onFrameTick() {
    const engine::Input& input = world().input();
    if (input.pointerPressed())
        for (const auto* hint : {&leg, &stomach, &head})
            if (*hint)
                (*hint)->setActive(false);
    if (!input.pointerReleased())
        return;
    // Both tests see the count from before this release, since it is raised only afterwards: the
    // first release (0) shows the stomach, the second (1) the head.
    if (count == 0 && stomach)
        stomach->setActive(true);
    if (count == 1 && head)
        head->setActive(true);
    if (count < 2)
        ++count;
}

void onboarding::registerType() {
    engine::TypeRegistry::instance()
        .add<onboarding>("onboarding")
        .ENGINE_FIELD(leg)
        .ENGINE_FIELD(stomach)
        .ENGINE_FIELD(head)
        .ENGINE_FIELD(count);
}

} // namespace game
