/*
 * Records each haptic pulse under the text name of its strength; nothing here drives a device.
 */
#include "engine/services/LocalHaptics.h"
#include "engine/services/internal/CallRecorder.h"

namespace engine::services {

// These names are written to the records, so changing one changes the recorded output.
const char* hapticPulseName(HapticPulse pulse) {
    switch (pulse) {
    case HapticPulse::LightImpact:
        return "LightImpact";
    case HapticPulse::MediumImpact:
        return "MediumImpact";
    case HapticPulse::HeavyImpact:
        return "HeavyImpact";
    }
    // Reached only by a value outside the listed cases, such as an integer cast to the enum or an
    // enumerator added without a case.
    return "unknown";
}

LocalHaptics::LocalHaptics(const std::filesystem::path& dataDir, ServiceClock clock,
                           const MainThreadQueue& mainThread, RecordLimits limits)
    : recorder_(std::make_unique<internal::CallRecorder>("haptics", dataDir, std::move(clock), mainThread,
                                                         limits)) {}

LocalHaptics::~LocalHaptics() = default;

void LocalHaptics::pulse(HapticPulse pulse) {
    recorder_->record("pulse", {{"type", hapticPulseName(pulse)}});
}

} // namespace engine::services
