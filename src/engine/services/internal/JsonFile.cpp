#include "engine/services/internal/JsonFile.h"

#include <fstream>
#include <sstream>

namespace engine::services::internal {

std::optional<nlohmann::json> JsonFile::readObject(const std::filesystem::path& file,
                                                   std::string_view contents, std::string& error) {
    const std::string prefix = file.string() + ": ";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = prefix + "cannot open the " + std::string(contents);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();

    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& parseError) {
        error = prefix + "not valid JSON: " + parseError.what();
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = prefix + "the " + std::string(contents) + " must be a JSON object, found " + root.type_name();
        return std::nullopt;
    }
    return root;
}

} // namespace engine::services::internal
