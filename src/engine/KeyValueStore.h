#pragma once

#include "engine/BackgroundWork.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// Integers under case-sensitive text keys. Reads come from memory; writes reach the disk on a
// background writer, atomically, never making the caller wait for the disk. Without a writer
// thread (BackgroundWork::BetweenFrames) the world commits the store at the end of each frame.
//
// The file is a human-readable JSON object of key -> integer. Keys are UTF-8 text; a key that is
// not valid UTF-8 is kept in memory but reaches the file with its bad bytes replaced. An empty file
// counts as corrupt, since a commit never writes one.
// Thread-safe for one thread that reads and writes plus the internal writer.
class KeyValueStore {
public:
    /// Opens (or creates) the store kept in `file`. An unreadable or corrupt file is reported once
    /// with Log::fault naming the file and the reason, renamed aside (e.g. "<file>.corrupt-<unix time>",
    /// never overwriting an earlier one), and the store starts empty (callers read defaults).
    explicit KeyValueStore(std::filesystem::path file, BackgroundWork work = defaultBackgroundWork);
    /// Flushes what is pending, then stops the writer.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// The stored value, or `defaultValue` when the key is absent.
    int read(std::string_view key, int defaultValue) const;
    /// Stores the value in memory at once; the disk follows within a fraction of a second.
    void write(std::string_view key, int value);
    /// Whether the key holds a value.
    bool has(std::string_view key) const;
    /// Waits until every write made so far is on disk; returns at once when nothing is pending.
    void flush();
    /// Commits pending writes on the calling thread when the store works between frames; does
    /// nothing when it has a writer thread.
    void commitBetweenFrames();
    /// Every key and value, sorted by key.
    std::vector<std::pair<std::string, int>> entries() const;
    /// The file the store lives in.
    const std::filesystem::path& file() const;

private:
    // Hashes a std::string and a std::string_view alike, so lookups by view allocate nothing.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Values = std::unordered_map<std::string, int, KeyHash, std::equal_to<>>;

    static std::optional<std::string> parse(const std::string& text, Values& values);
    static std::string serialize(const Values& values);

    void load();
    void moveAside(const std::string& problem) const;
    void runWriter();
    void commit(std::unique_lock<std::mutex>& lock);
    void reportOutcome(const std::optional<std::string>& failure);

    const std::filesystem::path file_;

    mutable std::mutex mutex_;
    std::condition_variable writerWake_;
    std::condition_variable attemptFinished_;
    Values values_;
    // Versions count changes: the writer snapshots `version_` with the values it commits.
    std::uint64_t version_ = 0;
    std::uint64_t committedVersion_ = 0;
    std::uint64_t lastAttemptVersion_ = 0;
    std::uint64_t attemptsFinished_ = 0;
    bool dirty_ = false;
    bool flushRequested_ = false;
    bool stopping_ = false;

    // Touched by the writer thread only.
    std::optional<std::string> reportedFailure_;

    std::thread writer_;
};

} // namespace engine
