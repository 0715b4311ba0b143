#pragma once

#include "engine/FieldCodec.h"
#include "engine/Ref.h"

#include <glm/glm.hpp>

namespace game {

// A point an arm skin's face follows, and the world offset it keeps from it.
struct ObjectFollowerData {
    engine::Ref<engine::SceneObject> Point;
    glm::vec3 Offset{0.0f};
};

} // namespace game

// {"Point": {"object": path}, "Offset": [x, y, z]}, each optional.
template <>
struct engine::FieldCodec<game::ObjectFollowerData> : engine::RecordCodec<game::ObjectFollowerData> {
    static std::optional<Stored> decode(DataValue data, DecodeContext& context) {
        using Data = game::ObjectFollowerData;
        return record(data, context, RECORD_MEMBER(Data, Point), RECORD_MEMBER(Data, Offset));
    }
};
