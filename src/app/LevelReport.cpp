#include "app/LevelReport.h"

#include "engine/internal/AtomicFile.h"

#include <cstdio>

namespace app {
namespace {

// A name holding a comma, a quote or a line break is quoted, its quotes doubled.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

std::string LevelReport::text(const std::vector<AutoPlayer::LevelPlayed>& levels) {
    std::string csv = std::string(header) + "\n";
    for (const AutoPlayer::LevelPlayed& level : levels)
        csv += std::to_string(level.level) + "," + csvField(level.name) + "," + std::to_string(level.mode) +
               "," + std::to_string(level.shots) + "," + seconds(level.seconds) + "," +
               std::to_string(level.knockouts) + "," + (level.won ? "won" : "not won") + "\n";
    return csv;
}

bool LevelReport::write(const std::filesystem::path& file, const std::vector<AutoPlayer::LevelPlayed>& levels,
                        std::string& error) {
    // Whole or not at all, and never into a FIFO or through a link planted at the name.
    std::optional<std::string> failure = engine::internal::AtomicFile::replace(file, text(levels));
    if (!failure)
        return true;
    error = "cannot write the level report " + file.string() + ": " + *failure;
    return false;
}

} // namespace app
