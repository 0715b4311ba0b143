#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>

namespace engine {

// A horizontal bar filled from the left in proportion to its value.
class Slider : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    glm::vec4 fillColor{1.0f};
    glm::vec4 backgroundColor{0.2f, 0.2f, 0.2f, 1.0f};

    float value = 0.0f;

    /// Sets the value, clamped to the slider's range.
    void setValue(float newValue);
    /// How full the bar is, 0 to 1.
    float fraction() const;
};

} // namespace engine
