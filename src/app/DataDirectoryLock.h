#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// Keeps a second run of the game off a data directory that one is using: an exclusive lock on
// "knockabout.lock" inside it, held until the lock is destroyed (or the process ends, however it ends).
class DataDirectoryLock {
public:
    /// The lock on `directory` (created if missing); nothing when another process holds it or it
    /// cannot be taken, with `error` saying so and naming the directory.
    static std::optional<DataDirectoryLock> acquire(const std::filesystem::path& directory,
                                                    std::string& error);
    ~DataDirectoryLock();
    DataDirectoryLock(DataDirectoryLock&& other) noexcept;
    DataDirectoryLock& operator=(DataDirectoryLock&&) = delete;
    DataDirectoryLock(const DataDirectoryLock&) = delete;

    /// The file locked inside `directory`.
    static std::filesystem::path lockFile(const std::filesystem::path& directory);

private:
    explicit DataDirectoryLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
};

} // namespace app
