#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

// A line of text drawn in its object's UiRect. `allCaps` is a style: the text keeps what was set,
// and draws in capitals.
class Text : public Component {
public:
    std::string text;
    float fontSize = 48.0f;
    glm::vec4 color{1.0f};
    bool allCaps = false;
};

} // namespace engine
