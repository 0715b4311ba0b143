/*
 * Turns each recorded call into one JSON object, kept in a vector and as a line of an append-mode
 * file. The constructor opens the file once; if that fails, record() goes on filling the vector,
 * which calls() and callsNamed() hand out as copies. One mutex guards the vector and the stream,
 * so both take the records in the same order.
 */
#include "engine/services/CallRecorder.h"

#include "engine/Log.h"

#include <algorithm>
#include <cassert>
#include <system_error>

namespace engine::services {

CallRecorder::CallRecorder(std::string service, const std::filesystem::path& dataDir, Clock clock,
                           const MainThreadQueue& mainThread)
    : service_(std::move(service)), file_(dataDir / "records" / (service_ + ".jsonl")),
      clock_(std::move(clock)), mainThread_(mainThread) {
    assert(clock_ && "a call recorder needs a clock");
    openFile();
}

void CallRecorder::openFile() {
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    if (!error)
        out_.open(file_, std::ios::app);
    if (!out_.is_open())
        Log::fault("cannot open the call records of " + service_ + " at " + file_.string() +
                   (error ? ": " + error.message() : "") + "; keeping them in memory only");
}

void CallRecorder::record(std::string_view call, nlohmann::json arguments) {
    assert(arguments.is_object() && "call arguments must be a JSON object");
    nlohmann::json entry = std::move(arguments);
    // These three keys are set last, so they replace arguments of the same name.
    entry["call"] = call;
    entry["time"] = clock_();
    entry["mainThread"] = mainThread_.isMainThread();
    // Event names are any text the game sends; invalid UTF-8 is replaced rather than thrown over.
    const std::string line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(entry));
    if (out_.is_open()) {
        out_ << line << '\n';
        // Flushing after each line keeps earlier records in the file if the process dies.
        out_.flush();
    }
}

std::vector<nlohmann::json> CallRecorder::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<nlohmann::json> CallRecorder::callsNamed(std::string_view call) const {
    std::lock_guard lock(mutex_);
    std::vector<nlohmann::json> named;
    // record() gives every entry a "call" key, which this const lookup requires.
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(named),
                 [&](const nlohmann::json& entry) { return entry["call"] == call; });
    return named;
}

} // namespace engine::services
