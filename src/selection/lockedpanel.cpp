/*
 * Plays a locked item's animation by enabling its controller and scheduling the method that
 * disables it again.
 */
#include "selection/lockedpanel.h"

#include "engine/TypeRegistry.h"
#include "engine/animation/AnimationController.h"

namespace game {

void lockedpanel::lockbutton() {
    if (anim)
        anim->setEnabled(true);
    // The delayed call goes by text name, so renaming animof means changing this string and
    // registerType too.
    invoke("animof", 1.0f);
}

void lockedpanel::animof() {
    if (anim)
        anim->setEnabled(false);
}

void lockedpanel::registerType() {
    engine::TypeRegistry::instance()
        .add<lockedpanel>("lockedpanel")
        .ENGINE_FIELD(anim)
        .method("lockbutton", &lockedpanel::lockbutton)
        .method("animof", &lockedpanel::animof);
}

} // namespace game
