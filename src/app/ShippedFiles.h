#pragma once

#include <filesystem>

namespace app {

// Where the files that ship with the game are. An installed binary, PREFIX/bin/knockabout, reads
// them under PREFIX/share/knockabout (data/ and config/); a binary in a build tree reads them from
// the source tree it was built from.
struct ShippedFiles {
    std::filesystem::path contentDirectory;
    std::filesystem::path configFile;

    /// The shipped files of the binary at `executable`.
    static ShippedFiles locate(const std::filesystem::path& executable);
    /// The path of the running binary.
    static std::filesystem::path runningExecutable();
};

} // namespace app
