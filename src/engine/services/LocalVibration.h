#pragma once

#include "engine/services/CallRecorder.h"
#include "engine/services/Vibration.h"

namespace engine::services {

// Records vibration calls under "vibration": "prepare"; "vibrate" with "milliseconds" (absent
// for the default vibration); "vibratePattern" with "pattern", "repeat" and, when given,
// "amplitudes"; "vibratePreset" with "preset" (vibrationPresetName); "cancel"; "hasVibrator" with
// "answer". Without a vibrator the calls are still recorded, as a device's service still takes them.
class LocalVibration final : public Vibration {
public:
    /// A stand-in recording under `dataDir`, for a device with or without a vibrator.
    LocalVibration(const std::filesystem::path& dataDir, CallRecorder::Clock clock,
                   const MainThreadQueue& mainThread, bool hasVibrator = true, RecordLimits limits = {});

    void prepare() override;
    void vibrate() override;
    void vibrate(std::int64_t milliseconds) override;
    void vibrate(std::span<const std::int64_t> pattern, int repeat) override;
    void vibrate(std::span<const std::int64_t> pattern, std::span<const int> amplitudes, int repeat) override;
    void vibrate(VibrationPreset preset) override;
    void cancel() override;
    bool hasVibrator() override;

    /// The calls received so far.
    const CallRecorder& recorder() const { return recorder_; }

private:
    CallRecorder recorder_;
    const bool hasVibrator_;
};

} // namespace engine::services
