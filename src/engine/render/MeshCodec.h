#pragma once

#include "engine/FieldCodec.h"
#include "engine/render/MeshGenerators.h"

namespace engine {

// A mesh field names a generated mesh: "box", "sphere", "humanoidHead", ...
template <> struct FieldCodec<std::shared_ptr<Mesh>> : PlainCodec<std::shared_ptr<Mesh>> {
    static std::optional<std::shared_ptr<Mesh>> decode(DataValue data, DecodeContext& context);
};

} // namespace engine
