#pragma once

#include "engine/internal/JsonReader.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::services::internal {

// Reading a whole JSON file whose top level is an object, with errors that name the file.
class JsonFile {
public:
    using Limits = engine::internal::JsonReader::Limits;

    /// The file's object; on failure nothing, and `error` says "<file>: ..." with the reason, calling
    /// the contents `contents` (e.g. "deployment settings"). `limits` bound its size and nesting.
    static std::optional<nlohmann::json> readObject(const std::filesystem::path& file,
                                                    std::string_view contents, const Limits& limits,
                                                    std::string& error);
};

} // namespace engine::services::internal
