/*
 * Responds to the start of a contact with an object tagged Hand by stopping the seesaw's animation
 * and moving its riders under the level.
 */
#include "props/SeaSaw.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/animation/AnimationController.h"

namespace game {

void SeaSaw::onContactBegin(const engine::Contact& contact) {
    engine::SceneObject* other = contact.other.get();
    if (!other || other->tag != "Hand")
        return;
    if (SeasawAnim)
        SeasawAnim->setEnabled(false);
    // Riders move even without an animation set, and a later Hand contact repeats the move.
    for (const auto& rider : Ragdolls) {
        if (!rider)
            continue;
        rider->setParent(nullptr);
        rider->setParent(LevelParent.get());
    }
}

void SeaSaw::registerType() {
    engine::TypeRegistry::instance()
        .add<SeaSaw>("SeaSaw")
        .ENGINE_FIELD(Ragdolls)
        .ENGINE_FIELD(LevelParent)
        .ENGINE_FIELD(SeasawAnim);
}

} // namespace game
