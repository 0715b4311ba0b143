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
template <>
struct FieldCodec<AudioClip> : PlainCodec<AudioClip> {
    static std::optional<AudioClip> decode(const nlohmann::json& data, DecodeContext& context) {
        if (data.is_null())
            return AudioClip{};
        if (data.is_string())
            return AudioClip{data.get<std::string>()};
        context.fail("expected the name of a sound or null");
        return std::nullopt;
    }
};

} // namespace engine
