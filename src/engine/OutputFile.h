#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A file the game writes, opened only as a regular file: never through a symbolic link in its
// place, and never waiting on a FIFO or a device, whose open or writes could stall the game.
class OutputFile {
public:
    enum class Mode { Replace, Append };

    OutputFile() = default;
    /// Opens (creating) `path`; check ok() after.
    OutputFile(const std::filesystem::path& path, Mode mode);
    ~OutputFile();
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /// Whether the file is open for writing.
    bool ok() const { return descriptor_ >= 0; }
    /// Why the latest open or write failed.
    const std::string& error() const { return error_; }
    /// The file's size when it was opened.
    std::uintmax_t sizeAtOpen() const { return sizeAtOpen_; }
    /// Writes all of `bytes`; false, with error() saying why, when they could not all be written.
    bool write(std::string_view bytes);
    /// Cuts an appended file back to its last whole line (one ended by a line break), so a write
    /// cut short by a kill or a full disk leaves no torn line behind; returns the bytes dropped.
    std::uintmax_t dropPartialLastLine();
    /// The bytes free for this file's writes on its file system, or nothing when unknown.
    std::optional<std::uintmax_t> freeBytes() const;
    /// Closes the file.
    void close();

private:
    int descriptor_ = -1;
    std::uintmax_t sizeAtOpen_ = 0;
    std::string error_;
};

} // namespace engine
