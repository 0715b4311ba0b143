#pragma once

#include <filesystem>
#include <string>

namespace app {

/// Where the game keeps its store and records: `requested` when given, otherwise the user's XDG
/// data directory ($XDG_DATA_HOME/knockabout, or ~/.local/share/knockabout).
std::filesystem::path resolveDataDirectory(const std::string& requested);

} // namespace app
