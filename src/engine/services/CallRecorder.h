#pragma once

#include "engine/services/MainThreadQueue.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::services {

// Keeps every call a stand-in service receives: in memory for tests, and as one JSON line per call
// appended to DATA_DIR/records/<service>.jsonl. A record is an object with "call", the call's
// arguments by name, "time", the game time in seconds, and "mainThread", whether the call was
// made on the main thread. Thread-safe.
class CallRecorder {
public:
    // Game time in seconds. Called on whichever thread records, so it must be safe to call from
    // any thread.
    using Clock = std::function<double()>;

    /// Records for `service` under `dataDir`, telling main-thread calls by `mainThread`; a file that
    /// cannot be opened is reported once with Log::fault and the records stay in memory only.
    CallRecorder(std::string service, const std::filesystem::path& dataDir, Clock clock,
                 const MainThreadQueue& mainThread);
    CallRecorder(const CallRecorder&) = delete;
    CallRecorder& operator=(const CallRecorder&) = delete;

    /// Records one call; `arguments` is an object of the call's arguments by name.
    void record(std::string_view call, nlohmann::json arguments = nlohmann::json::object());
    /// A copy of every record so far, oldest first.
    std::vector<nlohmann::json> calls() const;
    /// A copy of the records of the calls named `call`, oldest first.
    std::vector<nlohmann::json> callsNamed(std::string_view call) const;
    /// The file the records are appended to.
    const std::filesystem::path& file() const { return file_; }

private:
    void openFile();

    const std::string service_;
    const std::filesystem::path file_;
    const Clock clock_;
    const MainThreadQueue& mainThread_;

    mutable std::mutex mutex_;
    std::vector<nlohmann::json> calls_;
    std::ofstream out_;
};

} // namespace engine::services
