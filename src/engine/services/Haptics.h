#pragma once

namespace engine::services {

// The strength of a haptic pulse, as the haptics service names its kinds.
enum class HapticPulse { LightImpact, MediumImpact, HeavyImpact };

/// The name of `pulse`, as records spell it ("HeavyImpact").
const char* hapticPulseName(HapticPulse pulse);

// The haptics service: short pulses of a named kind. Called on the main thread; nothing is
// reported back.
class Haptics {
public:
    virtual ~Haptics() = default;

    /// Fires one pulse of kind `pulse`.
    virtual void pulse(HapticPulse pulse) = 0;
};

} // namespace engine::services
