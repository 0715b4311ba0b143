#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

namespace app {

// Looks over every file under a directory a few times a second on a thread of its own, so the
// frame never waits on the disk, and tells when anything was added, removed or written since it
// was last asked.
class ContentWatcher {
public:
    static constexpr int pollMilliseconds = 250;

    explicit ContentWatcher(std::filesystem::path directory);
    ~ContentWatcher();
    ContentWatcher(const ContentWatcher&) = delete;
    ContentWatcher& operator=(const ContentWatcher&) = delete;

    /// Whether a change was seen since the last call; the answer clears it.
    bool takeChange() { return changed_.exchange(false); }

    /// A summary of the names, sizes and times of the files under `directory`; it differs after any change.
    static std::uint64_t signature(const std::filesystem::path& directory);

private:
    void watch();

    std::filesystem::path directory_;
    std::atomic<bool> changed_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace app
