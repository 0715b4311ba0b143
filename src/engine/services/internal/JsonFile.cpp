/*
 * Reads a JSON file through JsonReader and accepts it only if its top level is an object, turning
 * either failure into a message that starts with the file's path.
 */
#include "engine/services/internal/JsonFile.h"

namespace engine::services::internal {

std::optional<nlohmann::json> JsonFile::readObject(const std::filesystem::path& file,
                                                   std::string_view contents, const Limits& limits,
                                                   std::string& error) {
    const std::string prefix = file.string() + ": ";
    auto read = engine::internal::JsonReader::readFile(file, limits);
    if (!read) {
        error = prefix + "the " + std::string(contents) + ": " + read.error;
        return std::nullopt;
    }
    // Valid JSON can still be refused here: a file holding [1, 2] ends in "found array".
    if (!read.document->is_object()) {
        error = prefix + "the " + std::string(contents) + " must be a JSON object, found " +
                read.document->type_name();
        return std::nullopt;
    }
    return std::move(read.document);
}

} // namespace engine::services::internal
