#pragma once

#include "game_core/StoredKeys.h"

#include <span>

namespace game {

// One gun skin beyond the pistol: what unlocks it and what its store highlight reports.
struct GunUnlock {
    const StoredKey* unlockKey;
    int unlockedAbove; // displayed level number the unlock needs to exceed
    int storeLevelIndex;
    const StoredKey* onStoreKey;
    const char* storeEvent;
};

// The four gun skins of the guns mode: 0 pistol, 1 shotgun, 2 AK-47, 3 M416.
class GunRoster {
public:
    static constexpr int skinCount = 4;

    /// The unlocks of skins 1 to 3, in skin order.
    static std::span<const GunUnlock> unlocks();
    /// Whether skin `skin`'s unlock key is stored as 1; the pistol is always unlocked.
    static bool unlocked(int skin);
};

} // namespace game
