#include "engine/OutputFile.h"

#include "engine/internal/Descriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine {

// Truncated only once the descriptor is known to name a regular file.
OutputFile::OutputFile(const std::filesystem::path& path, Mode mode) {
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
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
    sizeAtOpen_ = mode == Mode::Append ? static_cast<std::uintmax_t>(status.st_size) : 0;
    descriptor_ = opened.release();
}

OutputFile::~OutputFile() {
    close();
}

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

void OutputFile::close() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
}

} // namespace engine
