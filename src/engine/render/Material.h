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
template <>
struct FieldCodec<Material> : PlainCodec<Material> {
    static std::optional<Material> decode(const nlohmann::json& data, DecodeContext& context) {
        if (!data.is_object() || !data.value("name", nlohmann::json()).is_string()) {
            context.fail("expected {\"name\": text, \"color\": [r, g, b, a]}");
            return std::nullopt;
        }
        Material material{data["name"].get<std::string>()};
        if (data.contains("color")) {
            auto color = FieldCodec<glm::vec4>::decode(data["color"], context);
            if (!color)
                return std::nullopt;
            material.color = *color;
        }
        return material;
    }
};

} // namespace engine
