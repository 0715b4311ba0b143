#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::services::internal {

// Reading a whole JSON file whose top level is an object, with errors that name the file.
class JsonFile {
public:
    /// The file's object; on failure nothing, and `error` says "<file>: ..." with the reason, calling
    /// the contents `contents` (e.g. "deployment settings").
    static std::optional<nlohmann::json> readObject(const std::filesystem::path& file,
                                                    std::string_view contents, std::string& error);
};

} // namespace engine::services::internal
