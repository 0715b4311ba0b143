/*
 * Notices changes by comparing one number summed up from the directory's files with that of the
 * round before. The thread runs watch() from construction until the destructor sets stopping_,
 * wakes it and joins it, which waits at most for a scan under way.
 */
#include "app/ContentWatcher.h"

#include <chrono>
#include <functional>

namespace app {

ContentWatcher::ContentWatcher(std::filesystem::path directory)
    : directory_(std::move(directory)), thread_([this] { watch(); }) {}

ContentWatcher::~ContentWatcher() {
    {
        // Set under the mutex, or the wake-up could fall between the thread's test of the flag and
        // its sleep and be missed.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::uint64_t ContentWatcher::signature(const std::filesystem::path& directory) {
    std::uint64_t summary = 1469598103934665603ull;
    auto mix = [&summary](std::uint64_t value) { summary = (summary ^ value) * 1099511628211ull; };
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        if (!entry->is_regular_file(ignored))
            continue;
        mix(std::hash<std::string>()(entry->path().string()));
        mix(entry->file_size(ignored));
        mix(static_cast<std::uint64_t>(entry->last_write_time(ignored).time_since_epoch().count()));
    }
    return summary;
}

void ContentWatcher::watch() {
    // The first look is only the measure for later ones and reports no change.
    std::uint64_t seen = signature(directory_);
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::milliseconds(pollMilliseconds), [this] { return stopping_; })) {
        lock.unlock();
        std::uint64_t now = signature(directory_);
        if (now != seen) {
            seen = now;
            changed_ = true;
        }
        lock.lock();
    }
}

} // namespace app
