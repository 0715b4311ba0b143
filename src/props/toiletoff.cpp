/*
 * Copies the intact model's position to the broken one every frame while following, so that the
 * swap happens in place; rotation is not copied. breakToilet needs both models set, while
 * `character` may be empty.
 */
#include "props/toiletoff.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/physics/RigidBody.h"

namespace game {

void toiletoff::onFrameTick() {
    if (posFollow && brokenToilet && goodToilet)
        brokenToilet->pose.setPosition(goodToilet->pose.position());
}

void toiletoff::breakToilet() {
    goodToilet->setActive(false);
    brokenToilet->setActive(true);
    brokenToilet->setParent(nullptr);
    if (character) {
        // A kinematic body would not fall, even without its parent.
        character->setKinematic(false);
        character->object().setParent(nullptr);
    }
}

void toiletoff::registerType() {
    engine::TypeRegistry::instance()
        .add<toiletoff>("toiletoff")
        .ENGINE_FIELD(goodToilet)
        .ENGINE_FIELD(brokenToilet)
        .ENGINE_FIELD(character)
        .ENGINE_FIELD(posFollow);
}

} // namespace game
