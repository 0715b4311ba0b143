#pragma once

#include "engine/FieldCodec.h"

namespace engine {

// One end of a character joint's range of motion.
struct JointLimit {
    float angle = 0.0f;           // degrees
    float bounciness = 0.0f;      // 0 stops dead at the limit, 1 bounces back fully
    float contactDistance = 0.0f; // kept with the limit; the solver holds the limit itself
};

// {"angle": degrees, "bounciness": 0..1, "contactDistance": degrees}, each optional.
template <> struct FieldCodec<JointLimit> : PlainCodec<JointLimit> {
    static std::optional<JointLimit> decode(DataValue data, DecodeContext& context);
};

} // namespace engine
