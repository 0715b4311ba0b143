/*
 * Keeps the carried gun in step with the stored skin. Activation shows that skin, then opens skins
 * the displayed level has earned, then lets an arrow pick held in the static booleans replace the
 * stored skin. The arrow and the store buttons both store a skin first and then call
 * newgununlocked, which reads it back. GunNumber holds the highest skin opened and bounds the
 * arrow's cycle.
 */
#include "selection/gunselection.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/animation/AnimationController.h"
#include "game_core/GlobalThread.h"
#include "player/PlayerController.h"
#include "selection/GunRoster.h"
#include "selection/buttonhandler.h"
#include "selection/gunselectionpanel.h"

#include <array>
#include <string>

namespace game {
namespace {

// Yields null for an index outside the list as well as for an unset reference, so a scene may fill
// the lists only partly.
template <class T> T* at(const std::vector<engine::Ref<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get()
                                                               : nullptr;
}

const char* word(bool value) {
    return value ? "True" : "False";
}

} // namespace

STORED_PROPERTY(gunselection, characterSkin, keys::SelectedSkin)

STORED_PROPERTY(gunselection, gunNumber, keys::GunNumber)

std::string gunselection::pickLine() {
    return std::string("First Gun --") + word(firstgun) + "--second gun --" + word(secondgun) +
           "--Third gun -- " + word(thirdgun) + "--FourthGun --" + word(fourthgun);
}

void gunselection::clearPicks() {
    firstgun = secondgun = thirdgun = fourthgun = false;
}

void gunselection::onActivated() {
    engine::Log::info("Level Number " + std::to_string(GlobalThread::LevelIndex()));
    engine::Log::info("Character skin select is  " + std::to_string(characterSkin()));
    applySkin(characterSkin());
    engine::Log::info(pickLine());
    unlockSkins();
    applyArrowPick();
}

// Only adds the skin's gun; guns already showing stay on, which is why newgununlocked hides them
// all first. A skin without an animation entry sets the controller's animator to null.
void gunselection::applySkin(int skin) {
    if (controller)
        controller->Punchanimator = at(gunAnims, skin);
    if (engine::SceneObject* gun = at(guns, skin))
        gun->setActive(true);
}

// In skin order, so the highest skin unlocked is the last one stored.
void gunselection::unlockSkins() {
    const int shown = GlobalThread::LevelIndexToShow();
    int skin = 1;
    for (const GunUnlock& unlock : GunRoster::unlocks()) {
        // The key test makes each unlock happen once. At displayed level 21 with no key stored,
        // skins 1 and 2 open (21 > 10, 21 > 20), skin 3 does not, and gunNumber ends at 2.
        if (shown > unlock.unlockedAbove && readStored(*unlock.unlockKey) == 0) {
            gunNumber(skin);
            // The render list starts at skin 1, unlike guns and gunAnims, which start at skin 0.
            if (engine::AnimationController* render = at(gunRenders, skin - 1))
                render->setEnabled(true);
            writeStored(*unlock.unlockKey, 1);
        }
        ++skin;
    }
}

void gunselection::applyArrowPick() {
    const std::array<bool, GunRoster::skinCount> picks{firstgun, secondgun, thirdgun, fourthgun};
    for (int skin = 0; skin < GunRoster::skinCount; ++skin) {
        if (!picks[static_cast<size_t>(skin)])
            continue;
        // The first boolean set wins, and its skin overwrites the stored one.
        characterSkin(skin);
        buttonhandler* button = selectGun ? at(selectGun->guns, skin) : nullptr;
        if (button && button->lockimg)
            button->lockimg->setActive(false);
        newgununlocked();
        return;
    }
}

void gunselection::newgununlocked() {
    for (const auto& gun : guns)
        if (gun)
            gun->setActive(false);
    applySkin(characterSkin());
}

void gunselection::arrow() {
    // With gunNumber at 2, repeated taps go from skin 0 to 1, 2 and back to 0. With nothing
    // unlocked, each tap stays on 0.
    if (characterSkin() < gunNumber()) {
        characterSkin(characterSkin() + 1);
    } else {
        characterSkin(0);
        clearPicks();
        firstgun = true;
    }
    const int skin = characterSkin();
    // Skin 0 needs no work here, as the wrap above has already set firstgun.
    if (skin > 0) {
        clearPicks();
        (skin == 1 ? secondgun : skin == 2 ? thirdgun : fourthgun) = true;
    }
    newgununlocked();
    engine::Log::info("Arrow Method Called  character skin is " + std::to_string(skin) + "gunnumber is " +
                      std::to_string(gunNumber()));
}

void gunselection::registerType() {
    engine::TypeRegistry::instance()
        .add<gunselection>("gunselection")
        .processReset(&gunselection::resetStatics)
        .ENGINE_FIELD(guns)
        .ENGINE_FIELD(gunAnims)
        .ENGINE_FIELD(gunRenders)
        .ENGINE_FIELD(controller)
        .ENGINE_FIELD(selectGun)
        .method("newgununlocked", &gunselection::newgununlocked)
        .method("arrow", &gunselection::arrow);
}

} // namespace game
