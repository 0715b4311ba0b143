#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

// A filled shape drawn in its object's UiRect: a rectangle, or a named icon drawn from shapes.
class Image : public Component {
public:
    glm::vec4 color{1.0f};
    std::string icon;          // empty: a plain rectangle
    bool raycastTarget = true; // false: a marker drawn over the scene lets taps through
};

} // namespace engine
