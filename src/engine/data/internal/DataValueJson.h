#pragma once

#include "engine/FieldCodec.h"

#include <nlohmann/json.hpp>

namespace engine {

// The one place where a DataValue meets the JSON document it stands for. The handle is the
// value's address, so it costs nothing to make and nothing to look into.

/// The handle of a value of a document.
inline DataValue dataValue(const nlohmann::json& value) {
    return DataValue(reinterpret_cast<const DataNode*>(&value));
}

/// The value a handle stands for.
inline const nlohmann::json& jsonOf(DataValue value) {
    return *reinterpret_cast<const nlohmann::json*>(value.node());
}

} // namespace engine
