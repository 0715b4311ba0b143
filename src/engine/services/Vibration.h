#pragma once

#include <cstdint>
#include <span>

namespace engine::services {

// A ready-made effect of the device's vibrator.
enum class VibrationPreset { Click, DoubleClick, Tick, HeavyClick };

/// The name of `preset`, as records spell it ("DoubleClick").
const char* vibrationPresetName(VibrationPreset preset);

// The device vibration service: the vibrator motor driven for durations, by patterns or by
// presets. Called on the main thread; on a device without a vibrator every call but
// hasVibrator does nothing.
class Vibration {
public:
    virtual ~Vibration() = default;

    /// Prepares the service; called once before the others.
    virtual void prepare() = 0;
    /// The device's default vibration.
    virtual void vibrate() = 0;
    /// Vibrates for `milliseconds`.
    virtual void vibrate(std::int64_t milliseconds) = 0;
    /// Vibrates by alternating off and on durations in milliseconds, starting with an off one,
    /// repeating from index `repeat` until cancelled; -1 plays the pattern once.
    virtual void vibrate(std::span<const std::int64_t> pattern, int repeat) = 0;
    /// As the pattern call, with one amplitude (0 to 255) per duration.
    virtual void vibrate(std::span<const std::int64_t> pattern, std::span<const int> amplitudes,
                         int repeat) = 0;
    /// Plays a ready-made effect.
    virtual void vibrate(VibrationPreset preset) = 0;
    /// Stops a running vibration.
    virtual void cancel() = 0;
    /// Whether the device has a vibrator.
    virtual bool hasVibrator() = 0;
};

} // namespace engine::services
