#pragma once

#include "engine/services/Haptics.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/RecordLimits.h"
#include "engine/services/ServiceClock.h"

#include <filesystem>
#include <memory>

namespace engine::services {

namespace internal {
class CallRecorder;
}

// Records haptic pulses under "haptics": "pulse" with "type" (hapticPulseName).
class LocalHaptics final : public Haptics {
public:
    /// A stand-in recording under `dataDir`.
    LocalHaptics(const std::filesystem::path& dataDir, ServiceClock clock, const MainThreadQueue& mainThread,
                 RecordLimits limits = {});
    ~LocalHaptics() override;

    void pulse(HapticPulse pulse) override;

    /// The calls received so far.
    const internal::CallRecorder& recorder() const { return *recorder_; }

private:
    std::unique_ptr<internal::CallRecorder> recorder_;
};

} // namespace engine::services
