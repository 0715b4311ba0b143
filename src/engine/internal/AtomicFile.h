#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::internal {

// Whole-file replacement that a kill cannot tear: the new contents go to "<file>.tmp" beside the
// file, are synced, renamed over the file, and the directory is synced so the rename lasts too.
// One writer per file: the temporary's name is fixed, so a kill leaves at most one stale temporary
// and the next replacement removes it, whatever it is.
class AtomicFile {
public:
    /// Replaces the file's contents, creating parent directories; the reason on failure, nothing on success.
    static std::optional<std::string> replace(const std::filesystem::path& file, std::string_view contents);
};

} // namespace engine::internal
