/*
 * Keeps a slider's value within its range and turns it into a fill fraction.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

namespace engine {

void Slider::setValue(float newValue) {
    // std::clamp needs ordered bounds; with a minimum of 5 and a maximum of 2, every value becomes
    // 5.
    value = std::clamp(newValue, minValue, std::max(minValue, maxValue));
}

float Slider::fraction() const {
    return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0.0f;
}

} // namespace engine
