/*
 * Owns the descriptor of one file opened for writing, with failures reported through ok() and
 * error() instead of exceptions. The constructor checks what it opened before it keeps the
 * descriptor; until then descriptor_ is -1, the mark for not open that the other methods test
 * first. Moving hands the descriptor over, so one object at a time closes it.
 */
#include "engine/OutputFile.h"

#include "engine/internal/Descriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace engine {

// Truncated only once the descriptor is known to name a regular file.
OutputFile::OutputFile(const std::filesystem::path& path, Mode mode) {
    // O_NOFOLLOW makes a symbolic link at the end of the path fail with ELOOP, and O_NONBLOCK
    // keeps the open from waiting on a FIFO. Reading is asked for as well as writing because
    // dropPartialLastLine reads the file back.
    const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                      (mode == Mode::Append ? O_APPEND : 0);
    internal::Descriptor opened(::open(path.c_str(), flags, 0644));
    struct stat status {};
    if (!opened.valid())
        error_ = errno == ELOOP || errno == ENXIO ? "not a regular file" : std::strerror(errno);
    else if (::fstat(opened.get(), &status) != 0)
        error_ = std::strerror(errno);
    else if (!S_ISREG(status.st_mode))
        error_ = "not a regular file";
    else if (mode == Mode::Replace && ::ftruncate(opened.get(), 0) != 0)
        error_ = std::strerror(errno);
    if (!error_.empty())
        return;
    // The size comes from the fstat above, so it is the length before this object writes anything.
    sizeAtOpen_ = mode == Mode::Append ? static_cast<std::uintmax_t>(status.st_size) : 0;
    descriptor_ = opened.release();
}

OutputFile::~OutputFile() {
    close();
}

// The source is left with -1, so its destructor does not close the descriptor that moved here.
OutputFile::OutputFile(OutputFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), sizeAtOpen_(other.sizeAtOpen_),
      error_(std::move(other.error_)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        close();
        descriptor_ = std::exchange(other.descriptor_, -1);
        sizeAtOpen_ = other.sizeAtOpen_;
        error_ = std::move(other.error_);
    }
    return *this;
}

bool OutputFile::write(std::string_view bytes) {
    if (!ok())
        return false;
    if (internal::Descriptor::writeAll(descriptor_, bytes))
        return true;
    error_ = std::strerror(errno);
    return false;
}

std::uintmax_t OutputFile::dropPartialLastLine() {
    struct stat status {};
    if (!ok() || ::fstat(descriptor_, &status) != 0 || status.st_size == 0)
        return 0;
    // Back from the end in blocks until a line break; a file with none keeps nothing.
    const off_t size = status.st_size;
    off_t kept = 0;
    char block[4096];
    // For 10000 bytes with the last line break at 5000, the block from 5904 has none; the next
    // starts at 1808 and finds it at i = 3192, so kept is 1808 + 3192 + 1 = 5001 and 4999 bytes
    // go.
    for (off_t end = size; end > 0 && kept == 0;) {
        const off_t start =
            end > static_cast<off_t>(sizeof block) ? end - static_cast<off_t>(sizeof block) : 0;
        const ssize_t count = ::pread(descriptor_, block, static_cast<size_t>(end - start), start);
        if (count <= 0)
            return 0;
        for (ssize_t i = count; i-- > 0;)
            if (block[i] == '\n') {
                kept = start + i + 1;
                break;
            }
        end = start;
    }
    if (kept == size || ::ftruncate(descriptor_, kept) != 0)
        return 0;
    sizeAtOpen_ = static_cast<std::uintmax_t>(kept);
    return static_cast<std::uintmax_t>(size - kept);
}

std::optional<std::uintmax_t> OutputFile::freeBytes() const {
    struct statvfs space {};
    if (!ok() || ::fstatvfs(descriptor_, &space) != 0)
        return std::nullopt;
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize. The cast comes
    // first so that the product is computed in the wide type.
    return static_cast<std::uintmax_t>(space.f_bavail) * space.f_frsize;
}

void OutputFile::close() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
}

} // namespace engine
