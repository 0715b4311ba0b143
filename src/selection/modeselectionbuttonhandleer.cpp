/*
 * Ties one mode button to its unlock keys and to the level being played. The first frame removes
 * the lock image if the button is open; a tap stores the mode, moves the selection marker here and
 * has the current level flow take up the change.
 */
#include "selection/modeselectionbuttonhandleer.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "game_core/LevelFlow.h"
#include "selection/ModeRoster.h"
#include "selection/modeselection.h"

namespace game {

// Entry i belongs to mode i + 1, as the guns have no boolean; unlocked and the slot swap both rely
// on this order.
std::array<bool*, modeselectionbuttonhandleer::unlockFlagCount> modeselectionbuttonhandleer::unlockFlags() {
    return {&cannon, &bow, &slingshot, &shuriken, &spiderWeb, &knife, &rope};
}

// A button without an unlock key is always open: the first slot's button carries none, whichever
// mode the remote swap put there.
bool modeselectionbuttonhandleer::unlocked() {
    bool keyed = false;
    auto flags = unlockFlags();
    for (int i = 0; i < unlockFlagCount; ++i) {
        if (!*flags[static_cast<size_t>(i)])
            continue;
        keyed = true;
        // One stored key is enough when several booleans are set.
        if (ModeRoster::unlocked(i + 1))
            return true;
    }
    return !keyed;
}

void modeselectionbuttonhandleer::onFirstFrame() {
    if (lockimg && unlocked())
        lockimg->setActive(false);
}

void modeselectionbuttonhandleer::btntap(int a) {
    modeselection::modeselectionno(a);
    // Comes before this button's marker is shown, since offSelection hides the markers of all
    // listed buttons, this one included.
    if (modeSelection)
        modeSelection->offSelection();
    if (selected)
        selected->setActive(true);
    LevelFlow* manager = LevelFlow::current.get();
    // Without a current level flow the mode stays stored and marked, but nothing is applied to a
    // level.
    if (!manager)
        return;
    manager->modeSelectionpanel();
    if (LevelContent* level = manager->levelContent())
        level->changeBg();
}

void modeselectionbuttonhandleer::registerType() {
    engine::TypeRegistry::instance()
        .add<modeselectionbuttonhandleer>("modeselectionbuttonhandleer")
        .ENGINE_FIELD(selected)
        .ENGINE_FIELD(lockimg)
        .ENGINE_FIELD(modeSelection)
        .ENGINE_FIELD(cannon)
        .ENGINE_FIELD(bow)
        .ENGINE_FIELD(slingshot)
        .ENGINE_FIELD(shuriken)
        .ENGINE_FIELD(spiderWeb)
        .ENGINE_FIELD(knife)
        .ENGINE_FIELD(rope)
        .method("btntap", &modeselectionbuttonhandleer::btntap);
}

} // namespace game
