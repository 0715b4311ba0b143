/*
 * Resolves a component reference by counting fitting components in the object's own order; index 1
 * skips the first fit and returns the second.
 */
#include "engine/FieldCodec.h"

namespace engine {

Component* componentAt(const SceneObject& object, const ComponentAddress& address,
                       bool (*matches)(const Component&)) {
    int seen = 0;
    for (const auto& component : object.components())
        if (address.type ? component->type() == address.type : matches(*component))
            if (seen++ == address.index)
                return component.get();
    return nullptr;
}

} // namespace engine
