#pragma once

#include "engine/services/MainThreadQueue.h"
#include "engine/services/RecordLimits.h"
#include "engine/services/ServiceClock.h"
#include "engine/services/Vibration.h"

#include <filesystem>
#include <memory>

namespace engine::services {

namespace internal {
class CallRecorder;
}

// Records vibration calls under "vibration": "prepare"; "vibrate" with "milliseconds" (absent
// for the default vibration); "vibratePattern" with "pattern", "repeat" and, when given,
// "amplitudes"; "vibratePreset" with "preset" (vibrationPresetName); "cancel"; "hasVibrator" with
// "answer". Without a vibrator the calls are still recorded, as a device's service still takes them.
class LocalVibration final : public Vibration {
public:
    /// A stand-in recording under `dataDir`, for a device with or without a vibrator.
    LocalVibration(const std::filesystem::path& dataDir, ServiceClock clock,
                   const MainThreadQueue& mainThread, bool hasVibrator = true, RecordLimits limits = {});
    ~LocalVibration() override;

    void prepare() override;
    void vibrate() override;
    void vibrate(std::int64_t milliseconds) override;
    void vibrate(std::span<const std::int64_t> pattern, int repeat) override;
    void vibrate(std::span<const std::int64_t> pattern, std::span<const int> amplitudes, int repeat) override;
    void vibrate(VibrationPreset preset) override;
    void cancel() override;
    bool hasVibrator() override;

    /// The calls received so far.
    const internal::CallRecorder& recorder() const { return *recorder_; }

private:
    std::unique_ptr<internal::CallRecorder> recorder_;
    const bool hasVibrator_;
};

} // namespace engine::services
