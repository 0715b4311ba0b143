#pragma once

#include <string_view>
#include <utility>

namespace engine::internal {

// An open POSIX file descriptor, closed with the object.
class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
    ~Descriptor();
    Descriptor(Descriptor&& other) noexcept;
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }
    /// Closes the descriptor held, if any.
    void close();
    /// Hands the descriptor over to the caller, who closes it.
    int release() { return std::exchange(descriptor_, -1); }

    /// Writes all of `contents` to `descriptor`, going on after interruptions; false (errno set) on failure.
    static bool writeAll(int descriptor, std::string_view contents);

private:
    int descriptor_;
};

} // namespace engine::internal
