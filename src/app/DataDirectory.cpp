/*
 * Takes the first choice that is not empty: the request, XDG_DATA_HOME, HOME, then a folder under
 * the working directory, so an empty variable counts as unset.
 */
#include "app/DataDirectory.h"

#include <cstdlib>

namespace app {

std::filesystem::path resolveDataDirectory(const std::string& requested) {
    if (!requested.empty())
        return requested;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "knockabout";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "knockabout";
    return std::filesystem::current_path() / "knockabout-data";
}

} // namespace app
