#pragma once

#include "engine/FieldCodec.h"

#include <string>

namespace engine {

// A sound, named after the synthesised sound it plays; empty for none.
struct AudioClip {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
};

// "pistol" or null.
template <> struct FieldCodec<AudioClip> : PlainCodec<AudioClip> {
    static std::optional<AudioClip> decode(DataValue data, DecodeContext& context);
};

} // namespace engine
