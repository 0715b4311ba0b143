#include "engine/KeyValueStore.h"

#include "engine/Log.h"
#include "engine/internal/AtomicFile.h"
#include "engine/internal/JsonReader.h"
#include "engine/internal/ProcessBarrier.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Long enough for a burst of writes in one frame to share a commit, short enough that the disk
// follows within a fraction of a second.
constexpr auto coalescingDelay = std::chrono::milliseconds(50);

std::string quotedKey(const std::string& key) {
    return json(key).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Names the dropped keys, a bounded number of them, so a hostile file cannot flood the log.
std::string droppedReport(const std::vector<std::string>& dropped) {
    constexpr size_t listed = 10;
    std::string report = "dropped ";
    for (size_t i = 0; i < dropped.size() && i < listed; ++i)
        report += (i == 0 ? "" : ", ") + dropped[i];
    if (dropped.size() > listed)
        report += " and " + std::to_string(dropped.size() - listed) + " more";
    return report + " (not 32-bit integers)";
}

bool occupied(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

fs::path asidePath(const fs::path& file) {
    const auto unixTime =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::string base = file.string() + ".corrupt-" + std::to_string(unixTime);
    std::string candidate = base;
    for (int suffix = 2; occupied(candidate); ++suffix)
        candidate = base + "-" + std::to_string(suffix);
    return candidate;
}

} // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file, BackgroundWork work, Access access)
    : file_(std::move(file)), access_(access) {
    load();
    if (work == BackgroundWork::OwnThreads && access_ == Access::ReadWrite) {
        barrierAfterClear_ = internal::ProcessBarrier::available();
        writer_ = std::thread(&KeyValueStore::runWriter, this);
    }
}

KeyValueStore::~KeyValueStore() {
    flush();
    if (!writer_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    writerWake_.notify_one();
    writer_.join();
}

int KeyValueStore::read(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second.load(std::memory_order_relaxed);
}

void KeyValueStore::write(std::string_view key, int value) {
    assert(access_ == Access::ReadWrite && "a read-only store cannot be written");
    // Only this thread changes the map's layout, so finding a key needs no lock.
    if (const auto slot = values_.find(key); slot != values_.end()) {
        if (slot->second.load(std::memory_order_relaxed) == value)
            return;
        slot->second.store(value, std::memory_order_relaxed);
    } else {
        std::lock_guard lock(mutex_);
        values_.emplace(key, value);
    }
    version_.store(version_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    // Only the change from clean to dirty wakes the writer; later writes ride on the same commit.
    if (markDirty())
        wakeWriter();
}

// Whether this write found the store clean. The commit clears the flag before it reads the values;
// a write that then still finds it set had its value seen by that commit, ordered either by the
// process barrier the commit runs after clearing or by this exchange.
bool KeyValueStore::markDirty() {
    if (barrierAfterClear_) {
        std::atomic_signal_fence(
            std::memory_order_seq_cst); // the barrier orders the processor, not the compiler
        if (dirty_.load(std::memory_order_relaxed))
            return false;
    }
    return !dirty_.exchange(true, std::memory_order_acq_rel);
}

// The writer tests the flag under the lock, so taking the lock once puts this wake after that test:
// the writer either saw the flag set or is already waiting for the wake.
void KeyValueStore::wakeWriter() {
    { std::lock_guard lock(mutex_); }
    writerWake_.notify_one();
}

bool KeyValueStore::has(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void KeyValueStore::flush() {
    std::unique_lock lock(mutex_);
    if (committedVersion_ == version_)
        return;
    if (!writer_.joinable()) {
        commit(lock);
        return;
    }
    const std::uint64_t target = version_;
    const auto attemptsBefore = attemptsFinished_;
    // Marking dirty also retries a failed commit that no write has followed.
    dirty_ = true;
    flushRequested_ = true;
    writerWake_.notify_one();
    attemptFinished_.wait(lock, [&] {
        return committedVersion_ >= target ||
               (attemptsFinished_ > attemptsBefore && lastAttemptVersion_ >= target);
    });
}

void KeyValueStore::commitBetweenFrames() {
    if (writer_.joinable())
        return;
    std::unique_lock lock(mutex_);
    if (dirty_ || (failure_ && std::chrono::steady_clock::now() - lastAttempt_ >= retryDelay))
        commit(lock);
}

void KeyValueStore::startCommit() {
    {
        std::lock_guard lock(mutex_);
        if (committedVersion_ == version_ || !writer_.joinable())
            return;
        dirty_ = true;
        flushRequested_ = true;
    }
    writerWake_.notify_one();
}

std::optional<std::string> KeyValueStore::saveFailure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

bool KeyValueStore::saved() const {
    std::lock_guard lock(mutex_);
    return committedVersion_ == version_;
}

std::vector<std::pair<std::string, int>> KeyValueStore::entries() const {
    std::vector<std::pair<std::string, int>> sorted;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [key, value] : values_)
            sorted.emplace_back(key, value.load(std::memory_order_relaxed));
    }
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

const std::filesystem::path& KeyValueStore::file() const {
    return file_;
}

KeyValueStore::Decoded KeyValueStore::decode(std::string_view text) {
    Decoded decoded;
    auto read = internal::JsonReader::parse(text, internal::JsonReader::storeLimits);
    if (!read) {
        decoded.problem = read.error;
        return decoded;
    }
    if (!read.document->is_object()) {
        decoded.problem = std::string(read.document->type_name()) + " at the top level, not an object";
        return decoded;
    }
    for (const auto& [key, value] : read.document->items()) {
        if (internal::JsonReader::holdsInt32(value))
            decoded.values.emplace(key, value.get<int>());
        else
            decoded.dropped.push_back("key " + quotedKey(key) + " holding " +
                                      internal::JsonReader::excerpt(value));
    }
    return decoded;
}

std::string KeyValueStore::serialize(const Values& values) {
    // The object keeps its keys sorted, so the file reads in key order whatever the hash order.
    json document = json::object();
    for (const auto& [key, value] : values)
        document[key] = value;
    // Replacing bad UTF-8 instead of throwing keeps the writer thread alive whatever the keys hold.
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

void KeyValueStore::load() {
    internal::JsonReader::Result unread;
    const auto text =
        internal::JsonReader::readText(file_, internal::JsonReader::storeLimits.maxBytes, unread);
    if (!text && unread.failure == internal::JsonReader::Failure::Missing)
        return;
    Decoded decoded = text ? decode(*text) : Decoded{{}, {}, unread.error};
    if (decoded.problem) {
        setAside(*decoded.problem + "; starting empty");
        return;
    }
    for (const auto& [key, value] : decoded.values)
        values_.emplace(key, value);
    if (decoded.dropped.empty())
        return;
    setAside(droppedReport(decoded.dropped) + "; keeping the other " + std::to_string(values_.size()) +
             " keys");
    // The good keys must reach a file again, or the next start would lose them too.
    if (access_ == Access::ReadWrite) {
        ++version_;
        dirty_ = true;
    }
}

void KeyValueStore::setAside(const std::string& problem) const {
    std::string outcome = "left it as it is (read-only)";
    if (access_ == Access::ReadWrite) {
        const fs::path aside = asidePath(file_);
        std::error_code renameError;
        fs::rename(file_, aside, renameError);
        outcome = renameError ? "cannot move it aside (" + renameError.message() + ")"
                              : "moved it aside to " + aside.string();
    }
    Log::fault("key-value store " + file_.string() + ": " + problem + "; " + outcome);
}

void KeyValueStore::runWriter() {
    std::unique_lock lock(mutex_);
    const auto woken = [this] { return dirty_ || stopping_; };
    while (true) {
        // A failed commit is tried again on its own: space freed later saves what waits in memory.
        if (!failure_)
            writerWake_.wait(lock, woken);
        else if (!writerWake_.wait_for(lock, retryDelay, woken))
            dirty_ = true;
        // The destructor flushed before stopping, so nothing is left to write.
        if (stopping_)
            return;
        writerWake_.wait_for(lock, coalescingDelay, [this] { return flushRequested_ || stopping_; });
        commit(lock);
    }
}

void KeyValueStore::commit(std::unique_lock<std::mutex>& lock) {
    // Acquiring the flag sees the values of every write that found it set; the version is read
    // before the values, so the snapshot holds at least what the version counts.
    dirty_.exchange(false, std::memory_order_acquire);
    if (barrierAfterClear_)
        internal::ProcessBarrier::run();
    flushRequested_ = false;
    const std::uint64_t version = version_.load(std::memory_order_acquire);
    if (committedVersion_ == version)
        return;
    Values snapshot;
    for (const auto& [key, value] : values_)
        snapshot.emplace(key, value.load(std::memory_order_relaxed));
    // The disk is touched without the lock so writes on the frame thread never wait for it.
    lock.unlock();
    std::optional<std::string> failure;
    try {
        failure = internal::AtomicFile::replace(file_, serialize(snapshot));
    } catch (const std::exception& error) {
        failure = error.what(); // nothing may escape the writer thread
    }
    lock.lock();
    lastAttempt_ = std::chrono::steady_clock::now();
    reportOutcome(std::move(failure));
    if (!failure_)
        committedVersion_ = version;
    lastAttemptVersion_ = version;
    ++attemptsFinished_;
    attemptFinished_.notify_all();
}

// Called with the lock held.
void KeyValueStore::reportOutcome(std::optional<std::string> failure) {
    if (failure && failure != failure_)
        Log::fault("key-value store " + file_.string() + " cannot be saved (" + *failure +
                   "); keeping the values in memory and retrying every second");
    else if (!failure && failure_)
        Log::info("key-value store " + file_.string() + " saved again");
    failure_ = std::move(failure);
}

} // namespace engine
