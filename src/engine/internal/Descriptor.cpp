/*
 * Closes a POSIX descriptor with its owner and moves ownership by leaving -1 behind, so the
 * moved-from object closes nothing.
 */
#include "engine/internal/Descriptor.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace engine::internal {

Descriptor::~Descriptor() {
    close();
}

Descriptor::Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) {
        close();
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

void Descriptor::close() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
    // Makes a second close, such as the destructor's, do nothing.
    descriptor_ = -1;
}

bool Descriptor::writeAll(int descriptor, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(descriptor, contents.data(), contents.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        // write() may take fewer bytes than asked: if 4 of 10 go out, the loop offers the
        // remaining 6.
        contents.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

} // namespace engine::internal
