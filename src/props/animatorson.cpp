/*
 * Starts a button's animation and those of its doors by enabling their controllers.
 */
#include "props/animatorson.h"

#include "engine/TypeRegistry.h"
#include "engine/animation/AnimationController.h"

namespace game {

void animatorson::pressButton() {
    // Each door is tested separately, so a button may have one door or none.
    if (leftdoor)
        leftdoor->setEnabled(true);
    if (rightdoor)
        rightdoor->setEnabled(true);
    ownAnim->setEnabled(true);
}

void animatorson::registerType() {
    engine::TypeRegistry::instance()
        .add<animatorson>("animatorson")
        .ENGINE_FIELD(leftdoor)
        .ENGINE_FIELD(rightdoor)
        .ENGINE_FIELD(ownAnim);
}

} // namespace game
