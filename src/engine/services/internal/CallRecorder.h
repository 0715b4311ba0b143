#pragma once

#include "engine/OutputFile.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/RecordLimits.h"
#include "engine/services/ServiceClock.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::services::internal {

// Keeps the calls a stand-in service receives: the latest in memory for tests, and every one as a
// JSON line appended to DATA_DIR/records/<service>.jsonl. A record is an object with "call", the
// call's arguments by name, "time", the game time in seconds, "mainThread", whether the call was
// made on the main thread, and "sequence", a number shared by every recorder of the run that
// grows by one with each record, so the order of calls across services can be read from the files.
// The limits bound memory and files over a long run: at `maxFileBytes` the file moves to
// "<service>.1.jsonl" and a new one starts. Thread-safe.
class CallRecorder {
public:
    /// Records for `service` under `dataDir`, telling main-thread calls by `mainThread`; a file that
    /// cannot be opened (or is not a regular file) is reported once with Log::fault and the records
    /// stay in memory only.
    CallRecorder(std::string service, const std::filesystem::path& dataDir, ServiceClock clock,
                 const MainThreadQueue& mainThread, RecordLimits limits = {});
    CallRecorder(const CallRecorder&) = delete;
    CallRecorder& operator=(const CallRecorder&) = delete;

    /// Records one call; `arguments` is an object of the call's arguments by name.
    void record(std::string_view call, nlohmann::json arguments = nlohmann::json::object());
    /// A copy of the records kept in memory (the latest `keptInMemory`), oldest first.
    std::vector<nlohmann::json> calls() const;
    /// A copy of the records kept in memory of the calls named `call`, oldest first.
    std::vector<nlohmann::json> callsNamed(std::string_view call) const;
    /// The file the records are appended to.
    const std::filesystem::path& file() const { return file_; }
    /// Where a full records file is set aside.
    std::filesystem::path rotatedFile() const;

private:
    void openFile();
    void rotateIfFull(size_t incoming);
    bool leavesRoomForTheStore(size_t incoming);

    // One count for the whole run, so that records of different services can be put in order.
    static inline std::atomic<std::uint64_t> nextSequence_{1};

    const std::string service_;
    const std::filesystem::path file_;
    const ServiceClock clock_;
    const MainThreadQueue& mainThread_;
    const RecordLimits limits_;

    mutable std::mutex mutex_;
    std::deque<nlohmann::json> calls_;
    OutputFile out_;
    std::uintmax_t fileBytes_ = 0;
    bool diskShort_ = false;
};

} // namespace engine::services::internal
