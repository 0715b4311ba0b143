/*
 * Turns an already read JSON document into remote values, all or nothing: a failed read, a top
 * level that is not an object or one value of another type gives an error and no values.
 */
#include "engine/services/internal/RemoteValuesFile.h"

namespace engine::services::internal {

std::optional<RemoteDefaults> RemoteValuesFile::parse(const std::filesystem::path& file,
                                                      const engine::internal::JsonReader::Result& read,
                                                      std::string& error) {
    const std::string prefix = file.string() + ": ";
    if (!read) {
        error = prefix + "the remote values: " + read.error;
        return std::nullopt;
    }
    if (!read.document->is_object()) {
        error = prefix + "the remote values must be a JSON object, found " + read.document->type_name();
        return std::nullopt;
    }
    RemoteDefaults values;
    for (const auto& [key, value] : read.document->items()) {
        // Whole numbers are stored as double too, so 3 becomes 3.0, while true stays a boolean.
        if (value.is_boolean())
            values[key] = value.get<bool>();
        else if (value.is_number())
            values[key] = value.get<double>();
        else {
            // The values gathered so far are dropped with the local map, so a caller never sees
            // half a file.
            error = prefix + "key \"" + key + "\" must be a number or a boolean, found " + value.type_name();
            return std::nullopt;
        }
    }
    return values;
}

} // namespace engine::services::internal
