/*
 * Stamps each call with its name, game time, thread and sequence number, appends it to a file as
 * one JSON line and keeps it in a bounded deque. record() does the storing under one mutex: it
 * sets a full file aside, checks the disk's free space, writes, and then keeps the entry in memory
 * whatever became of the file. The constructor and the rotation both open the file through
 * openFile(); while out_ is not ok, records skip the disk.
 */
#include "engine/services/internal/CallRecorder.h"

#include "engine/Log.h"

#include <algorithm>
#include <cassert>
#include <system_error>

namespace engine::services::internal {

// file_ is built from service_, so service_ must stay declared first in the class. The main-thread
// queue is held by reference and has to outlive the recorder.
CallRecorder::CallRecorder(std::string service, const std::filesystem::path& dataDir, ServiceClock clock,
                           const MainThreadQueue& mainThread, RecordLimits limits)
    : service_(std::move(service)), file_(dataDir / "records" / (service_ + ".jsonl")),
      clock_(std::move(clock)), mainThread_(mainThread), limits_(limits) {
    assert(clock_ && "a call recorder needs a clock");
    assert(limits_.maxFileBytes > 0 && limits_.keptInMemory > 0 && "record limits must be above 0");
    openFile();
}

std::filesystem::path CallRecorder::rotatedFile() const {
    return file_.parent_path() / (service_ + ".1.jsonl");
}

// Opened without blocking and checked, so a FIFO, a device or a link in the file's place cannot
// stall a call or send the records elsewhere.
void CallRecorder::openFile() {
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    std::string reason = error ? error.message() : "";
    if (!error) {
        out_ = OutputFile(file_, OutputFile::Mode::Append);
        reason = out_.error();
        // A write cut short leaves a last line without its newline, and the next record appended
        // would run into it.
        if (const std::uintmax_t dropped = out_.dropPartialLastLine())
            Log::warning("the call records of " + service_ + " at " + file_.string() +
                         " ended in a cut-off line; dropped its " + std::to_string(dropped) + " bytes");
        // The file is appended to, so what earlier runs left in it counts towards the size limit.
        fileBytes_ = out_.sizeAtOpen();
    }
    if (!out_.ok())
        Log::fault("cannot open the call records of " + service_ + " at " + file_.string() +
                   (reason.empty() ? "" : ": " + reason) + "; keeping them in memory only");
}

// An empty file is never set aside, so a record larger than the limit still gets written, alone in
// its file. With a limit of 1000 and 900 bytes written, a line of 100 still fits and one of 101
// rotates first.
void CallRecorder::rotateIfFull(size_t incoming) {
    if (fileBytes_ == 0 || fileBytes_ + incoming <= static_cast<std::uintmax_t>(limits_.maxFileBytes))
        return;
    out_.close();
    std::error_code error;
    // The rename replaces the file set aside before, so a service keeps two files at most.
    std::filesystem::rename(file_, rotatedFile(), error);
    if (error)
        Log::fault("cannot set the call records of " + service_ + " aside to " + rotatedFile().string() +
                   ": " + error.message());
    // openFile() sets the size only once the directory is there, so it starts from zero here.
    fileBytes_ = 0;
    openFile();
}

// Said once each time space runs short, and again when the records reach the disk once more.
bool CallRecorder::leavesRoomForTheStore(size_t incoming) {
    const std::optional<std::uintmax_t> free = out_.freeBytes();
    // A disk that cannot tell its free space counts as having room.
    const bool room = !free || *free >= incoming + static_cast<std::uintmax_t>(limits_.reservedFreeBytes);
    if (!room && !diskShort_)
        Log::fault("the disk of " + file_.string() + " is nearly full; the call records of " + service_ +
                   " stay in memory only, leaving the space to the store");
    else if (room && diskShort_)
        Log::info("the call records of " + service_ + " reach " + file_.string() + " again");
    diskShort_ = !room;
    return room;
}

void CallRecorder::record(std::string_view call, nlohmann::json arguments) {
    assert(arguments.is_object() && "call arguments must be a JSON object");
    nlohmann::json entry = std::move(arguments);
    // These keys are set after the arguments are taken over, so an argument of the same name is
    // overwritten.
    entry["call"] = call;
    entry["time"] = clock_();
    entry["mainThread"] = mainThread_.isMainThread();

    std::lock_guard lock(mutex_);
    // Numbered under the lock, so each file holds its records in sequence order.
    entry["sequence"] = nextSequence_.fetch_add(1, std::memory_order_relaxed);
    // Event names are any text the game sends; invalid UTF-8 is replaced rather than thrown over.
    const std::string line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    if (out_.ok())
        rotateIfFull(line.size());
    // Asked again because the rotation may have failed to reopen the file.
    if (out_.ok() && leavesRoomForTheStore(line.size())) {
        if (out_.write(line)) {
            fileBytes_ += line.size();
        } else {
            Log::fault("cannot write the call records of " + service_ + " at " + file_.string() + ": " +
                       out_.error() + "; keeping them in memory only");
            out_.dropPartialLastLine(); // a record is in the file whole or not at all
            out_.close();
        }
    }
    calls_.push_back(std::move(entry));
    // Each call adds one record, so dropping one is enough to return to the limit.
    if (calls_.size() > static_cast<size_t>(limits_.keptInMemory))
        calls_.pop_front();
}

std::vector<nlohmann::json> CallRecorder::calls() const {
    std::lock_guard lock(mutex_);
    return {calls_.begin(), calls_.end()};
}

std::vector<nlohmann::json> CallRecorder::callsNamed(std::string_view call) const {
    std::lock_guard lock(mutex_);
    std::vector<nlohmann::json> named;
    // The const lookup needs the key to exist; record() sets "call" on every entry before keeping
    // it.
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(named),
                 [&](const nlohmann::json& entry) { return entry["call"] == call; });
    return named;
}

} // namespace engine::services::internal
