/*
 * Checks a content name by its text alone, going through the parts between slashes and refusing
 * empty, "." and ".." ones.
 */
#include "engine/internal/ContentName.h"

#include "engine/internal/JsonReader.h"

namespace engine::internal {

std::optional<std::string> ContentName::problem(std::string_view name) {
    bool confined = !name.empty() && name.front() != '/' && name.find('\0') == std::string_view::npos;
    for (size_t start = 0; confined && start <= name.size();) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        confined = !part.empty() && part != "." && part != "..";
        // The last part ends at name.size(), so this steps past it; after a trailing slash one
        // empty part remains and is refused.
        start = end + 1;
    }
    if (confined)
        return std::nullopt;
    return "the name " + JsonReader::excerpt(std::string(name)) +
           " is not a path inside the content directory";
}

} // namespace engine::internal
