#pragma once

#include "engine/internal/JsonReader.h"
#include "engine/services/RemoteConfig.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine::services::internal {

// The remote side of the remote-configuration stand-in: a JSON object of key -> number or boolean.
class RemoteValuesFile {
public:
    /// The values a remote file holds, from what reading it gave; on failure nothing, with `error`
    /// naming `file` and the reason.
    static std::optional<RemoteDefaults> parse(const std::filesystem::path& file,
                                               const engine::internal::JsonReader::Result& read,
                                               std::string& error);
};

} // namespace engine::services::internal
