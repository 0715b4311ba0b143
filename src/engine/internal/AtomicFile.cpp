#include "engine/internal/AtomicFile.h"

#include "engine/internal/Descriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace engine::internal {
namespace {

namespace fs = std::filesystem;

// Reads errno, so call it before anything else that may change it.
std::string failure(std::string_view action, const fs::path& path) {
    return std::string(action) + " " + path.string() + ": " + std::strerror(errno);
}

// Whatever a kill or a stranger left at the temporary's place (a file, a directory, a FIFO that would
// block the open) goes first; O_EXCL then makes sure the file written is a new regular one.
std::optional<std::string> writeSynced(const fs::path& path, std::string_view contents) {
    std::error_code staleError;
    fs::remove_all(path, staleError);
    if (staleError)
        return "cannot remove the stale " + path.string() + ": " + staleError.message();
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return failure("cannot create", path);
    std::optional<std::string> error;
    if (!Descriptor::writeAll(descriptor, contents))
        error = failure("cannot write", path);
    else if (::fsync(descriptor) != 0)
        error = failure("cannot sync", path);
    if (::close(descriptor) != 0 && !error)
        error = failure("cannot close", path);
    return error;
}

std::optional<std::string> syncDirectory(const fs::path& directory) {
    const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return failure("cannot open directory", directory);
    std::optional<std::string> error;
    if (::fsync(descriptor) != 0)
        error = failure("cannot sync directory", directory);
    ::close(descriptor);
    return error;
}

} // namespace

std::optional<std::string> AtomicFile::replace(const fs::path& file, std::string_view contents) {
    const fs::path directory = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code directoryError;
    fs::create_directories(directory, directoryError);
    if (directoryError)
        return "cannot create directory " + directory.string() + ": " + directoryError.message();

    fs::path temporary = file;
    temporary += ".tmp";
    if (auto error = writeSynced(temporary, contents)) {
        ::unlink(temporary.c_str());
        return error;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        std::string error = failure("cannot rename onto", file);
        ::unlink(temporary.c_str());
        return error;
    }
    return syncDirectory(directory);
}

} // namespace engine::internal
