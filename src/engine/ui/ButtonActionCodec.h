#pragma once

#include "engine/FieldCodec.h"
#include "engine/ui/Button.h"

namespace engine {

// {"object": path, "component": "Type", "index": 1, "method": "Name", "argument": 2}; the index
// (which of the object's components of that type, from 0) is optional, and so is the argument,
// which only a method that takes one allows.
template <> struct FieldCodec<ButtonAction> {
    struct Stored {
        ComponentAddress target;
        const ComponentMethod* method;
        int argument;
    };

    static std::optional<Stored> decode(DataValue data, DecodeContext& context);
    static ButtonAction resolve(const Stored& stored, const InstanceLinks& links) {
        Component* target = componentAt(*links.object(stored.target.slot), stored.target, nullptr);
        return {Ref<Component>(target), stored.method, stored.argument};
    }
};

} // namespace engine
