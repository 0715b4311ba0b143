/*
 * Prepares a level as it activates and switches its parts during play. Activation picks the old or
 * new character variant, which also decides the list the level manager watches, shares animation
 * controllers between the variants and sets the background. The delayed steps are started through
 * invoke by method name, so those names must match the ones registered at the end.
 */
#include "game_flow/LevelData.h"

#include "analytics/firebasecall.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/animation/AnimationController.h"
#include "engine/render/MeshRenderer.h"
#include "game_core/GlobalThread.h"
#include "game_core/StoredKeys.h"
#include "game_flow/GamePlayManager.h"
#include "ragdoll/characterscript.h"

namespace game {

void LevelData::onActivated() {
    if (character)
        invoke("onCharacter", 0.3f);
    chooseCharacterVariant();
    shareAnimationControllers();
    if (gunbg && cannonbg)
        showCannonBackground();
}

void LevelData::chooseCharacterVariant() {
    // A level without both variants keeps the Ragdolls list it was loaded with.
    if (!oldCharacter || !newCharacter)
        return;
    // With the flag on, displayed level 29 still shows the new characters and level 30 goes back
    // to the old ones.
    bool useNew = firebasecall::new_character && GlobalThread::LevelIndexToShow() < 30;
    newCharacter->setActive(useNew);
    oldCharacter->setActive(!useNew);
    // The list must follow the visible variant: the level ends when the watched list is empty, and
    // the hidden characters cannot be shot.
    Ragdolls = useNew ? newcharacterRagdoll : oldcharacterRagdoll;
}

// The new variant plays the old variant's animations, whichever variant the level shows. A new
// list longer than the old one keeps its own controllers for the entries the old list lacks.
void LevelData::shareAnimationControllers() {
    // Entries are paired by index, so both lists must name their characters in the same order.
    // With 5 new and 3 old entries, entries 0 to 2 are shared.
    size_t shared = std::min(newcharacterRagdoll->size(), oldcharacterRagdoll->size());
    for (size_t i = 0; i < shared; ++i) {
        characterscript* newOne = (*newcharacterRagdoll)[i].get();
        characterscript* oldOne = (*oldcharacterRagdoll)[i].get();
        if (newOne && oldOne && newOne->anim && oldOne->anim)
            newOne->anim->controller = oldOne->anim->controller;
    }
}

// Every level starts with the cannon background, whatever the mode.
void LevelData::showCannonBackground() {
    gunbg->setActive(false);
    cannonbg->setActive(true);
    if (engine::SceneObject* first = cannonbg->child(0))
        first->pose.setLocalPosition({0.0f, 10.0f, 2.0f});
    engine::Pose& pose = cannonbg->pose;
    pose.setLocalScale({12.19657f, 1.0f, 20.0f});
    // The height is read back from the pose, so only x and z move.
    pose.setLocalPosition({0.5516f, pose.localPosition().y, -67.8175f});
    auto* renderer = cannonbg->find<engine::MeshRenderer>();
    if (renderer && GamePlayManager::Instance)
        renderer->material = GamePlayManager::Instance->cannonplane;
}

void LevelData::changeBg() {
    if (!gunbg || !cannonbg)
        return;
    // The gun background shows in one case only: stored mode 0 with background_status off. Any
    // other mode, or the flag being on, gives the cannon background.
    bool gunsMode = readStored(keys::ModeSelectionNo) == 0;
    showBackground(!gunsMode || firebasecall::background_status);
}

void LevelData::showBackground(bool cannon) {
    gunbg->setActive(!cannon);
    cannonbg->setActive(cannon);
}

void LevelData::onsecondpart() {
    invoke("delay", 1.5f);
}

void LevelData::delay() {
    // Each part is optional, so a level with only one of them still switches that one.
    if (levelpart)
        levelpart->setActive(false);
    if (levelparttwo)
        levelparttwo->setActive(true);
}

void LevelData::onCharacter() {
    // Tested again because this runs after the wait, when the reference may no longer hold an
    // object.
    if (character)
        character->setActive(true);
}

void LevelData::registerType() {
    engine::TypeRegistry::instance()
        .add<LevelData>("LevelData")
        .ENGINE_FIELD(Ragdolls)
        .ENGINE_FIELD(oldcharacterRagdoll)
        .ENGINE_FIELD(newcharacterRagdoll)
        .ENGINE_FIELD(isHaveCam)
        .ENGINE_FIELD(Cam)
        .ENGINE_FIELD(AnyParticlestooff)
        .ENGINE_FIELD(ParticlestoOFF)
        .ENGINE_FIELD(LevelCompleteConfetti)
        .ENGINE_FIELD(SecondArm)
        .ENGINE_FIELD(charScript)
        .ENGINE_FIELD(lightOff)
        .ENGINE_FIELD(levelpart)
        .ENGINE_FIELD(levelparttwo)
        .ENGINE_FIELD(isOnlyHead)
        .ENGINE_FIELD(head)
        .ENGINE_FIELD(IsFloorOff)
        .ENGINE_FIELD(secondlevel)
        .ENGINE_FIELD(character)
        .ENGINE_FIELD(cannonbg)
        .ENGINE_FIELD(gunbg)
        .ENGINE_FIELD(oldCharacter)
        .ENGINE_FIELD(newCharacter)
        .method("onCharacter", &LevelData::onCharacter)
        .method("delay", &LevelData::delay);
}

} // namespace game
