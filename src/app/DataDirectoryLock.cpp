/*
 * Holds the directory through an flock() on a file inside it. The lock lives with the open
 * descriptor, which the object owns, so closing it frees the directory while the file stays
 * behind.
 */
#include "app/DataDirectoryLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace app {

std::optional<DataDirectoryLock> DataDirectoryLock::acquire(const std::filesystem::path& directory,
                                                            std::string& error) {
    std::error_code directoryError;
    std::filesystem::create_directories(directory, directoryError);
    const std::filesystem::path file = lockFile(directory);
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor and holding the
    // lock after the game has ended.
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        error = "cannot lock the data directory " + directory.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Kept before close(), which may change errno.
        const int reason = errno;
        ::close(descriptor);
        error = reason == EWOULDBLOCK
                    ? "the data directory " + directory.string() + " is in use by another run of the game"
                    : "cannot lock the data directory " + directory.string() + ": " + std::strerror(reason);
        return std::nullopt;
    }
    return DataDirectoryLock(descriptor);
}

DataDirectoryLock::DataDirectoryLock(DataDirectoryLock&& other) noexcept : descriptor_(other.descriptor_) {
    // Without this the moved-from object's destructor would close the descriptor and give up the
    // lock.
    other.descriptor_ = -1;
}

DataDirectoryLock::~DataDirectoryLock() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

std::filesystem::path DataDirectoryLock::lockFile(const std::filesystem::path& directory) {
    return directory / "knockabout.lock";
}

} // namespace app
