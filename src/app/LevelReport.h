#pragma once

#include "app/AutoPlayer.h"

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// The levels an autoplay run played, as CSV: the header "level,name,mode,shots,seconds,knockouts,result"
// and one row per level, its result "won" or "not won".
class LevelReport {
public:
    static constexpr const char* header = "level,name,mode,shots,seconds,knockouts,result";

    /// The whole CSV text.
    static std::string text(const std::vector<AutoPlayer::LevelPlayed>& levels);
    /// Writes the text to `file`; false, with `error` saying why, when it cannot.
    static bool write(const std::filesystem::path& file, const std::vector<AutoPlayer::LevelPlayed>& levels,
                      std::string& error);
};

} // namespace app
