/*
 * Passes vibration requests on to the current world's vibration service if the stored setting
 * allows them. The static methods keep no state: each call reads the setting and fetches the
 * service anew, so a change to the setting counts from the next call. SpecialVibrate goes through
 * the Vibrate overloads and so through the same gate.
 */
#include "audio/VibrationManager.h"

#include "engine/KeyValueStore.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/services/ServiceDirectory.h"
#include "engine/services/Vibration.h"
#include "game_core/StoredKeys.h"

namespace game {
namespace {

engine::services::Vibration& device() {
    return engine::World::current().services().vibration();
}

bool vibrationAllowed() {
    // Only exactly 1 allows vibration; another stored number counts as off.
    return readStored(keys::Vibration) == 1;
}

} // namespace

void VibrationManager::onCreated() {
    device().prepare();
    // Written only when the key is absent, so a stored 0 is kept.
    if (!world().store().has(keys::Vibration.name))
        writeStored(keys::Vibration, 1);
}

void VibrationManager::Vibrate() {
    if (vibrationAllowed())
        device().vibrate();
}

void VibrationManager::Vibrate(std::int64_t milliseconds) {
    if (vibrationAllowed())
        device().vibrate(milliseconds);
}

void VibrationManager::Vibrate(std::span<const std::int64_t> pattern, int repeat) {
    if (vibrationAllowed())
        device().vibrate(pattern, repeat);
}

void VibrationManager::Vibrate(std::span<const std::int64_t> pattern, std::span<const int> amplitudes,
                               int repeat) {
    if (vibrationAllowed())
        device().vibrate(pattern, amplitudes, repeat);
}

void VibrationManager::StopVibration() {
    if (vibrationAllowed())
        device().cancel();
}

bool VibrationManager::HasVibrator() {
    return device().hasVibrator();
}

void VibrationManager::SpecialVibrate(SpecialVibrationTypes type) {
    // Off and on times in turn: no wait, 50 ms on, 50 ms off, 50 ms on. The leading 0 makes the
    // vibration start at once.
    static constexpr std::int64_t nope[] = {0, 50, 50, 50};
    switch (type) {
    case SpecialVibrationTypes::Peek:
        Vibrate(std::int64_t{100});
        break;
    case SpecialVibrationTypes::Nope:
        Vibrate(nope, -1);
        break;
    case SpecialVibrationTypes::Pop:
        Vibrate(std::int64_t{50});
        break;
    }
}

void VibrationManager::registerType() {
    engine::TypeRegistry::instance().add<VibrationManager>("VibrationManager");
}

} // namespace game
