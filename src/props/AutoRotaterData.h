#pragma once

#include "engine/FieldCodec.h"
#include "engine/Ref.h"

#include <glm/glm.hpp>

namespace game {

// One object an AutoRotater spins: degrees per frame about the object's own axes, and whether the
// game's time scale slows the spin.
struct AutoRotaterData {
    engine::Ref<engine::SceneObject> ObjectToSpin;
    glm::vec3 ObjectSpinSpeed{0.0f};
    bool ScaledTime = false;
};

} // namespace game

// {"ObjectToSpin": {"object": path}, "ObjectSpinSpeed": [x, y, z], "ScaledTime": bool}, each optional.
template <> struct engine::FieldCodec<game::AutoRotaterData> : engine::RecordCodec<game::AutoRotaterData> {
    static std::optional<Stored> decode(DataValue data, DecodeContext& context) {
        using Data = game::AutoRotaterData;
        return record(data, context, RECORD_MEMBER(Data, ObjectToSpin), RECORD_MEMBER(Data, ObjectSpinSpeed),
                      RECORD_MEMBER(Data, ScaledTime));
    }
};
