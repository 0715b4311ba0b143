#include "engine/KeyValueStore.h"

#include "engine/BackgroundWork.h"
#include "engine/Log.h"
#include "engine/internal/AtomicFile.h"
#include "engine/internal/JsonReader.h"
#include "engine/internal/ProcessBarrier.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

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

// The file's text as the next start reads it back: indented while that fits the size a store file
// may have, compact when only that fits, nothing when neither does.
std::optional<std::string> serialize(const KeyValueStore::Values& values) {
    // The object keeps its keys sorted, so the file reads in key order whatever the hash order.
    json document = json::object();
    for (const auto& [key, value] : values)
        document[key] = value;
    // Replacing bad UTF-8 instead of throwing keeps the writer thread alive whatever the keys hold.
    for (const int indent : {2, -1})
        if (std::string text = document.dump(indent, ' ', false, json::error_handler_t::replace) + "\n";
            text.size() <= internal::JsonReader::storeLimits.maxBytes)
            return text;
    return std::nullopt;
}

} // namespace

// What the store keeps: the values in memory and, with a writer thread, what the thread shares
// with the one that reads and writes.
class KeyValueStore::Keeper {
public:
    Keeper(std::filesystem::path file, BackgroundWork work, Access access);
    ~Keeper();

    int read(std::string_view key, int defaultValue) const;
    void write(std::string_view key, int value);
    bool has(std::string_view key) const;
    void flush();
    void commitBetweenFrames();
    void startCommit();
    std::optional<std::string> saveFailure() const;
    bool saved() const;
    std::vector<std::pair<std::string, int>> entries() const;
    const std::filesystem::path& file() const;

private:
    // The values in memory; never copied, since the writer snapshots them into Values.
    using LiveValues = std::unordered_map<std::string, std::atomic<int>, KeyHash, std::equal_to<>>;

    void load();
    void setAside(const std::string& problem) const;
    void runWriter();
    void commit(std::unique_lock<std::mutex>& lock);
    void reportOutcome(std::optional<std::string> failure);
    bool markDirty();
    void wakeWriter();

    const std::filesystem::path file_;
    const Access access_;

    mutable std::mutex mutex_;
    std::condition_variable writerWake_;
    std::condition_variable attemptFinished_;
    LiveValues values_;
    // Versions count changes: the writer snapshots `version_` with the values it commits. Only the
    // writing thread advances it, after the value it counts.
    std::atomic<std::uint64_t> version_ = 0;
    std::uint64_t committedVersion_ = 0;
    std::uint64_t lastAttemptVersion_ = 0;
    std::uint64_t attemptsFinished_ = 0;
    // Set by a write without the lock and cleared by the commit that takes its values: a write either
    // finds it set, and that commit sees its value, or wakes the writer (see markDirty).
    std::atomic<bool> dirty_ = false;
    // With a writer thread, the commit runs a process-wide barrier after clearing the flag, so that
    // a write needs no atomic exchange to find it set.
    bool barrierAfterClear_ = false;
    bool flushRequested_ = false;
    bool stopping_ = false;
    std::optional<std::string> failure_;
    std::chrono::steady_clock::time_point lastAttempt_;

    std::thread writer_;
};

KeyValueStore::KeyValueStore(std::filesystem::path file)
    : KeyValueStore(std::move(file), defaultBackgroundWork) {}

KeyValueStore::KeyValueStore(std::filesystem::path file, BackgroundWork work, Access access)
    : keeper_(std::make_unique<Keeper>(std::move(file), work, access)) {}

KeyValueStore::~KeyValueStore() = default;

int KeyValueStore::read(std::string_view key, int defaultValue) const {
    return keeper_->read(key, defaultValue);
}

void KeyValueStore::write(std::string_view key, int value) {
    keeper_->write(key, value);
}

bool KeyValueStore::has(std::string_view key) const {
    return keeper_->has(key);
}

void KeyValueStore::flush() {
    keeper_->flush();
}

void KeyValueStore::commitBetweenFrames() {
    keeper_->commitBetweenFrames();
}

void KeyValueStore::startCommit() {
    keeper_->startCommit();
}

std::optional<std::string> KeyValueStore::saveFailure() const {
    return keeper_->saveFailure();
}

bool KeyValueStore::saved() const {
    return keeper_->saved();
}

std::vector<std::pair<std::string, int>> KeyValueStore::entries() const {
    return keeper_->entries();
}

const std::filesystem::path& KeyValueStore::file() const {
    return keeper_->file();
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

KeyValueStore::Keeper::Keeper(std::filesystem::path file, BackgroundWork work, Access access)
    : file_(std::move(file)), access_(access) {
    load();
    if (work == BackgroundWork::OwnThreads && access_ == Access::ReadWrite) {
        barrierAfterClear_ = internal::ProcessBarrier::available();
        writer_ = std::thread(&Keeper::runWriter, this);
    }
}

KeyValueStore::Keeper::~Keeper() {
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

int KeyValueStore::Keeper::read(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second.load(std::memory_order_relaxed);
}

void KeyValueStore::Keeper::write(std::string_view key, int value) {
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
bool KeyValueStore::Keeper::markDirty() {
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
void KeyValueStore::Keeper::wakeWriter() {
    { std::lock_guard lock(mutex_); }
    writerWake_.notify_one();
}

bool KeyValueStore::Keeper::has(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void KeyValueStore::Keeper::flush() {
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

void KeyValueStore::Keeper::commitBetweenFrames() {
    if (writer_.joinable())
        return;
    std::unique_lock lock(mutex_);
    if (dirty_ || (failure_ && std::chrono::steady_clock::now() - lastAttempt_ >= retryDelay))
        commit(lock);
}

void KeyValueStore::Keeper::startCommit() {
    {
        std::lock_guard lock(mutex_);
        if (committedVersion_ == version_ || !writer_.joinable())
            return;
        dirty_ = true;
        flushRequested_ = true;
    }
    writerWake_.notify_one();
}

std::optional<std::string> KeyValueStore::Keeper::saveFailure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

bool KeyValueStore::Keeper::saved() const {
    std::lock_guard lock(mutex_);
    return committedVersion_ == version_;
}

std::vector<std::pair<std::string, int>> KeyValueStore::Keeper::entries() const {
    std::vector<std::pair<std::string, int>> sorted;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [key, value] : values_)
            sorted.emplace_back(key, value.load(std::memory_order_relaxed));
    }
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

const std::filesystem::path& KeyValueStore::Keeper::file() const {
    return file_;
}

void KeyValueStore::Keeper::load() {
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

void KeyValueStore::Keeper::setAside(const std::string& problem) const {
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

void KeyValueStore::Keeper::runWriter() {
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

void KeyValueStore::Keeper::commit(std::unique_lock<std::mutex>& lock) {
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
        if (const std::optional<std::string> text = serialize(snapshot))
            failure = internal::AtomicFile::replace(file_, *text);
        else
            failure = "its " + std::to_string(snapshot.size()) + " values need more than the " +
                      std::to_string(internal::JsonReader::storeLimits.maxBytes) +
                      " bytes a store file may hold";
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
void KeyValueStore::Keeper::reportOutcome(std::optional<std::string> failure) {
    if (failure && failure != failure_)
        Log::fault("key-value store " + file_.string() + " cannot be saved (" + *failure +
                   "); keeping the values in memory and retrying every second");
    else if (!failure && failure_)
        Log::info("key-value store " + file_.string() + " saved again");
    failure_ = std::move(failure);
}

} // namespace engine
