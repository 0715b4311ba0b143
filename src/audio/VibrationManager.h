#pragma once

#include "engine/Component.h"

#include <cstdint>
#include <span>

namespace game {

// The short vibrations the game can ask of the device.
enum class SpecialVibrationTypes : std::int32_t { Peek = 0, Nope = 1, Pop = 2 };

// A facade over the device vibration service, gated by the stored "Vibration" key, which it
// creates as 1 the first time it runs. Every operation but HasVibrator does nothing unless the
// key is 1. The knock-out pulse is not here: it goes through the haptics service.
class VibrationManager : public engine::Component {
public:
    /// Prepares the vibration service and creates the stored gate when it is absent.
    void onCreated() override;

    /// The device's default vibration.
    static void Vibrate();
    /// Vibrates for `milliseconds`.
    static void Vibrate(std::int64_t milliseconds);
    /// Vibrates by alternating off and on durations, repeating from index `repeat` (-1: once).
    static void Vibrate(std::span<const std::int64_t> pattern, int repeat);
    /// As the pattern call, with one amplitude per duration.
    static void Vibrate(std::span<const std::int64_t> pattern, std::span<const int> amplitudes, int repeat);
    /// Cancels a running vibration.
    static void StopVibration();
    /// Whether the device can vibrate, whatever the stored gate says.
    static bool HasVibrator();
    /// Peek: one 100 ms vibration; Nope: 50 ms, a 50 ms gap, 50 ms; Pop: one 50 ms vibration.
    static void SpecialVibrate(SpecialVibrationTypes type);

    static void registerType();
};

} // namespace game
