/*
 * Backs the stored settings and counters with int getters and setters over the key-value store.
 * STORED_PROPERTY generates a plain read and write pair, while the knock-out count is written by
 * hand because its setter also notifies.
 */
#include "game_core/GlobalThread.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"
#include "game_core/StoredKeys.h"

#include <string>

namespace game {

STORED_PROPERTY(GlobalThread, LevelIndex, keys::LevelIndex)
STORED_PROPERTY(GlobalThread, LevelIndexToShow, keys::LevelIndexToShow)
STORED_PROPERTY(GlobalThread, IsSoundOn, keys::IsSoundOn)
STORED_PROPERTY(GlobalThread, IsVibrationOn, keys::IsVibrationOn)
STORED_PROPERTY(GlobalThread, PunchIndex, keys::PunchIndex)
STORED_PROPERTY(GlobalThread, ismodetestpanelshowed, keys::ModeTestPanelShowed)

int GlobalThread::KilledRagDolls() {
    return readStored(keys::KilledRagdolls);
}
void GlobalThread::KilledRagDolls(int value) {
    // Stored before notifying, so a subscriber that reads the count back gets the new value.
    writeStored(keys::KilledRagdolls, value);
    if (UpdateRagdolls.hasSubscribers())
        UpdateRagdolls.notify();
}

STORED_PROPERTY(GlobalThread, OnceforStore, keys::OnceForStore)
STORED_PROPERTY(GlobalThread, OnceForBackgroundMusic, keys::OnceForBackgroundMusic)
STORED_PROPERTY(GlobalThread, CountForOtherIntersitial, keys::CountForOtherIntersitial)
STORED_PROPERTY(GlobalThread, OnceForIntersitial, keys::OnceForIntersitial)

void GlobalThread::SetBuyPunch(int index) {
    // Index 3 writes "PunchIndex_3".
    engine::World::current().store().write(keys::BuyPunchPrefix + std::to_string(index), 1);
}

} // namespace game
