#pragma once

#include "engine/FieldCodec.h"
#include "engine/render/MeshGenerators.h"

namespace engine {

// A mesh field names a generated mesh: "box", "sphere", "humanoidHead", ...
template <>
struct FieldCodec<std::shared_ptr<Mesh>> : PlainCodec<std::shared_ptr<Mesh>> {
    static std::optional<std::shared_ptr<Mesh>> decode(const nlohmann::json& data, DecodeContext& context) {
        if (data.is_null())
            return std::shared_ptr<Mesh>();
        if (!data.is_string()) {
            context.fail("expected null or the name of a generated mesh");
            return std::nullopt;
        }
        if (auto mesh = meshes::named(data.get<std::string>()))
            return mesh;
        context.fail("no generated mesh called \"" + data.get<std::string>() + "\"");
        return std::nullopt;
    }
};

} // namespace engine
