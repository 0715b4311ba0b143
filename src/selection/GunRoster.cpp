/*
 * Holds the unlock rules of skins 1 to 3 in one constant table, and answers whether a skin is open
 * by reading its stored key.
 */
#include "selection/GunRoster.h"

#include <array>

namespace game {
namespace {

constexpr std::array<GunUnlock, GunRoster::skinCount - 1> gunUnlocks{{
    {&keys::FirstGunUnlock, 10, 10, &keys::FirstGunOnStore, "gun2_unlocked"},
    {&keys::SecondGunUnlock, 20, 20, &keys::SecondGunOnStore, "gun3_unlocked"},
    {&keys::ThirdGunUnlock, 30, 30, &keys::ThirdGunOnStore, "gun4_unlocked"},
}};

} // namespace

std::span<const GunUnlock> GunRoster::unlocks() {
    return gunUnlocks;
}

// Skin k uses entry k - 1, so skin 3 reads ThirdGunUnlock; at() throws for any skin outside 0 to
// 3.
bool GunRoster::unlocked(int skin) {
    return skin == 0 || readStored(*gunUnlocks.at(static_cast<size_t>(skin - 1)).unlockKey) == 1;
}

} // namespace game
