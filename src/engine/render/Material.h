#pragma once

#include "engine/FieldCodec.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

// How a surface looks: a name for reports and a base colour.
struct Material {
    std::string name;
    glm::vec4 color{1.0f};
};

// {"name": "cannonplane", "color": [r, g, b, a]}
template <> struct FieldCodec<Material> : PlainCodec<Material> {
    static std::optional<Material> decode(DataValue data, DecodeContext& context);
};

} // namespace engine
