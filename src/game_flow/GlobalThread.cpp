/*
 * Gives the game's stored integers a typed front: a getter and a setter of the same name pass one
 * key to readStored and writeStored. Nothing is cached in these methods, so a getter goes back to
 * the store at each call. Setting the number of killed ragdolls also notifies subscribers, and
 * bought punches are written under keys built from their index.
 */
#include "game_flow/GlobalThread.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"
#include "game_flow/StoredKeys.h"

#include <string>

namespace game {

int GlobalThread::LevelIndex() {
    return readStored(keys::LevelIndex);
}
void GlobalThread::LevelIndex(int value) {
    writeStored(keys::LevelIndex, value);
}
int GlobalThread::LevelIndexToShow() {
    return readStored(keys::LevelIndexToShow);
}
void GlobalThread::LevelIndexToShow(int value) {
    writeStored(keys::LevelIndexToShow, value);
}
int GlobalThread::IsSoundOn() {
    return readStored(keys::IsSoundOn);
}
void GlobalThread::IsSoundOn(int value) {
    writeStored(keys::IsSoundOn, value);
}
int GlobalThread::IsVibrationOn() {
    return readStored(keys::IsVibrationOn);
}
void GlobalThread::IsVibrationOn(int value) {
    writeStored(keys::IsVibrationOn, value);
}
int GlobalThread::KilledRagDolls() {
    return readStored(keys::KilledRagdolls);
}
int GlobalThread::PunchIndex() {
    return readStored(keys::PunchIndex);
}
void GlobalThread::PunchIndex(int value) {
    writeStored(keys::PunchIndex, value);
}
int GlobalThread::ismodetestpanelshowed() {
    return readStored(keys::ModeTestPanelShowed);
}
void GlobalThread::ismodetestpanelshowed(int value) {
    writeStored(keys::ModeTestPanelShowed, value);
}

void GlobalThread::KilledRagDolls(int value) {
    // The write comes before the notification, so a subscriber that reads KilledRagDolls in its
    // callback gets the new count. The old value is not compared, so storing the same number again
    // notifies too.
    writeStored(keys::KilledRagdolls, value);
    if (UpdateRagdolls.hasSubscribers())
        UpdateRagdolls.notify();
}

int GlobalThread::OnceforStore() {
    return readStored(keys::OnceForStore);
}
void GlobalThread::OnceforStore(int value) {
    writeStored(keys::OnceForStore, value);
}
int GlobalThread::OnceForBackgroundMusic() {
    return readStored(keys::OnceForBackgroundMusic);
}
void GlobalThread::OnceForBackgroundMusic(int value) {
    writeStored(keys::OnceForBackgroundMusic, value);
}
int GlobalThread::CountForOtherIntersitial() {
    return readStored(keys::CountForOtherIntersitial);
}
void GlobalThread::CountForOtherIntersitial(int value) {
    writeStored(keys::CountForOtherIntersitial, value);
}
int GlobalThread::OnceForIntersitial() {
    return readStored(keys::OnceForIntersitial);
}
void GlobalThread::OnceForIntersitial(int value) {
    writeStored(keys::OnceForIntersitial, value);
}

// The index becomes part of the key, so index 3 writes 1 under the prefix followed by "3". Each
// punch thus has its own entry, and buying one leaves the others as they were.
void GlobalThread::SetBuyPunch(int index) {
    engine::World::current().store().write(keys::BuyPunchPrefix + std::to_string(index), 1);
}

} // namespace game
