#pragma once

#include "engine/services/CallRecorder.h"
#include "engine/services/Haptics.h"

namespace engine::services {

// Records haptic pulses under "haptics": "pulse" with "type" (hapticPulseName).
class LocalHaptics final : public Haptics {
public:
    /// A stand-in recording under `dataDir`.
    LocalHaptics(const std::filesystem::path& dataDir, CallRecorder::Clock clock,
                 const MainThreadQueue& mainThread, RecordLimits limits = {});

    void pulse(HapticPulse pulse) override;

    /// The calls received so far.
    const CallRecorder& recorder() const { return recorder_; }

private:
    CallRecorder recorder_;
};

} // namespace engine::services
