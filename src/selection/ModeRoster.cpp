#include "selection/ModeRoster.h"

#include "engine/Log.h"
#include "engine/NumberText.h"

#include <array>

namespace game {
namespace {

constexpr std::array<ModeEntry, ModeRoster::modeCount> roster{{
    {nullptr, 0, "", "Guns_Mode_Selected", 0},
    {&keys::CannonUnlock, 50, "Cannon_Mode_unlocked", "Cannon_Mode_Selected", 1},
    {&keys::BowUnlock, 80, "Bow_Mode_unlocked", "Bow_Mode_Selected", 2},
    {&keys::SlingShotUnlock, 110, "SlingShot_Mode_unlocked", "SlingShot_Mode_Selected", 3},
    {&keys::ShurikenUnlock, 150, "shuriken_Mode_unlocked", "Shuriken_Mode_Selected", 4},
    {&keys::SpiderWeb, 200, "SpiderWeb_Mode_unlocked", "WebShooter_Mode_Selected", -1},
    {&keys::KnifeUnlock, 270, "knife_Mode_unlocked", "Knife_Mode_Selected", 5},
    {&keys::Rope, 350, "rope_Mode_unlocked", "Rope_Mode_Selected", -1},
}};

} // namespace

std::span<const ModeEntry> ModeRoster::modes() {
    return roster;
}

bool ModeRoster::unlocked(int mode) {
    const StoredKey* key = roster.at(static_cast<size_t>(mode)).unlockKey;
    return !key || readStored(*key) == 1;
}

// Tested in the floating-point domain first: truncating a number beyond the int range is undefined,
// and a mode index that names no mode object would leave the level without a weapon.
int ModeRoster::remoteFirstMode(double remoteValue) {
    if (remoteValue > -1.0 && remoteValue < modeCount)
        return static_cast<int>(remoteValue);
    engine::Log::warning("remote mode_swap " + engine::shortestDecimal(remoteValue) +
                         " names no mode; using mode 0");
    return 0;
}

} // namespace game
