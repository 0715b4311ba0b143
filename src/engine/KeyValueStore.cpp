#include "engine/KeyValueStore.h"

#include "engine/Log.h"
#include "engine/internal/AtomicFile.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Long enough for a burst of writes in one frame to share a commit, short enough that the disk
// follows within a fraction of a second.
constexpr auto coalescingDelay = std::chrono::milliseconds(50);

std::optional<std::string> readText(const fs::path& file, std::string& text) {
    std::ifstream stream(file, std::ios::binary);
    if (stream.is_open())
        text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    if (!stream.is_open() || stream.bad())
        return "unreadable (" + std::string(std::strerror(errno)) + ")";
    return std::nullopt;
}

bool fitsInt(const json& value) {
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
    }
    return false;
}

std::string excerpt(const json& value) {
    constexpr std::size_t longest = 40;
    const std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    return text.size() <= longest ? text : text.substr(0, longest) + "...";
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

KeyValueStore::KeyValueStore(std::filesystem::path file, BackgroundWork work) : file_(std::move(file)) {
    load();
    if (work == BackgroundWork::OwnThreads)
        writer_ = std::thread(&KeyValueStore::runWriter, this);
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
    return found == values_.end() ? defaultValue : found->second;
}

void KeyValueStore::write(std::string_view key, int value) {
    bool wasClean = false;
    {
        std::lock_guard lock(mutex_);
        const auto slot = values_.find(key);
        if (slot == values_.end())
            values_.emplace(key, value);
        else if (slot->second == value)
            return;
        else
            slot->second = value;
        ++version_;
        wasClean = !std::exchange(dirty_, true);
    }
    // Only the change from clean to dirty wakes the writer; later writes ride on the same commit.
    if (wasClean)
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
    const auto target = version_;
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
    if (dirty_)
        commit(lock);
}

std::vector<std::pair<std::string, int>> KeyValueStore::entries() const {
    std::vector<std::pair<std::string, int>> sorted;
    {
        std::lock_guard lock(mutex_);
        sorted.assign(values_.begin(), values_.end());
    }
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

const std::filesystem::path& KeyValueStore::file() const {
    return file_;
}

// The whole file is rejected on the first bad value: a half-loaded store would hide the damage.
std::optional<std::string> KeyValueStore::parse(const std::string& text, Values& values) {
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& error) {
        return "not valid JSON (" + std::string(error.what()) + ")";
    }
    if (!document.is_object())
        return std::string(document.type_name()) + " at the top level, not an object";
    for (const auto& [key, value] : document.items()) {
        if (!fitsInt(value))
            return "key " + json(key).dump() + " holds " + excerpt(value) + ", not a 32-bit integer";
        values.emplace(key, value.get<int>());
    }
    return std::nullopt;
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
    std::error_code statusError;
    const auto type = fs::status(file_, statusError).type();
    if (type == fs::file_type::not_found)
        return;
    std::string text;
    std::optional<std::string> problem;
    if (statusError)
        problem = "unreadable (" + statusError.message() + ")";
    else if (type != fs::file_type::regular)
        problem = "not a regular file";
    else
        problem = readText(file_, text);
    if (!problem)
        problem = parse(text, values_);
    if (problem) {
        values_.clear();
        moveAside(*problem);
    }
}

void KeyValueStore::moveAside(const std::string& problem) const {
    const fs::path aside = asidePath(file_);
    std::error_code renameError;
    fs::rename(file_, aside, renameError);
    const std::string outcome = renameError ? "cannot move it aside (" + renameError.message() + ")"
                                            : "moved it aside to " + aside.string();
    Log::fault("key-value store " + file_.string() + ": " + problem + "; " + outcome + "; starting empty");
}

void KeyValueStore::runWriter() {
    std::unique_lock lock(mutex_);
    while (true) {
        writerWake_.wait(lock, [this] { return dirty_ || stopping_; });
        // The destructor flushed before stopping, so nothing is left to write.
        if (stopping_)
            return;
        writerWake_.wait_for(lock, coalescingDelay, [this] { return flushRequested_ || stopping_; });
        commit(lock);
    }
}

void KeyValueStore::commit(std::unique_lock<std::mutex>& lock) {
    dirty_ = false;
    flushRequested_ = false;
    if (committedVersion_ == version_)
        return;
    const Values snapshot = values_;
    const auto version = version_;
    // The disk is touched without the lock so writes on the frame thread never wait for it.
    lock.unlock();
    const auto failure = internal::AtomicFile::replace(file_, serialize(snapshot));
    reportOutcome(failure);
    lock.lock();
    if (!failure)
        committedVersion_ = version;
    lastAttemptVersion_ = version;
    ++attemptsFinished_;
    attemptFinished_.notify_all();
}

void KeyValueStore::reportOutcome(const std::optional<std::string>& failure) {
    if (failure && failure != reportedFailure_)
        Log::fault("key-value store " + file_.string() + " cannot be saved (" + *failure +
                   "); keeping the values in memory and retrying on the next write or flush");
    else if (!failure && reportedFailure_)
        Log::info("key-value store " + file_.string() + " saved again");
    reportedFailure_ = failure;
}

} // namespace engine
