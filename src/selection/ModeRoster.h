#pragma once

#include "game_core/StoredKeys.h"

#include <span>

namespace game {

// One weapon mode: what unlocks it, what reports it and which player controller it hands the
// touch marker (an index into the level manager's six controllers; none for the drag controllers
// of the web shooter and the rope).
struct ModeEntry {
    const StoredKey* unlockKey; // none for the guns, which are always open
    int unlockedAbove;          // displayed level number the unlock needs to exceed
    const char* unlockEvent;
    const char* selectionEvent;
    int controllerSlot; // -1: no player controller, the marker hides
};

// The eight weapon modes by mode index: 0 guns, 1 cannon, 2 bow, 3 slingshot, 4 shuriken,
// 5 web shooter, 6 knife, 7 rope.
class ModeRoster {
public:
    static constexpr int modeCount = 8;

    /// Every mode, by mode index.
    static std::span<const ModeEntry> modes();
    /// Whether `mode` is a mode index.
    static bool valid(int mode) { return mode >= 0 && mode < modeCount; }
    /// Whether mode `mode`'s unlock key is stored as 1; the guns are always unlocked.
    static bool unlocked(int mode);
    /// The remote first mode as an index: the remote number truncated toward zero, or 0 (with a
    /// warning) for a number that names no mode.
    static int remoteFirstMode(double remoteValue);
};

} // namespace game
