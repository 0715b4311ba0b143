#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

enum class BackgroundWork;

// Integers under case-sensitive text keys. Reads come from memory; writes reach the disk on a
// background writer, atomically, never making the caller wait for the disk. Without a writer
// thread (BackgroundWork::BetweenFrames) the world commits the store at the end of each frame.
//
// The file is a human-readable JSON object of key -> integer. Keys are UTF-8 text; a key that is
// not valid UTF-8 is kept in memory but reaches the file with its bad bytes replaced. An empty file
// counts as corrupt, since a commit never writes one.
// A commit that fails (a full disk, any write error, more values than a file the next start reads)
// is reported once, keeps the values in memory and the file as it was, and is tried again every
// `retryDelay` until it succeeds, so nothing is lost once the disk has room.
// Thread-safe for one thread that reads and writes plus the internal writer. A write of a key that
// exists takes no lock: only the writing thread changes the map's layout (under the lock), and the
// values themselves are atomic, so the writer can copy them while that thread changes them.
class KeyValueStore {
public:
    static constexpr std::chrono::milliseconds retryDelay{1000};

    // ReadOnly never touches the disk: nothing is moved, created or rewritten, and writes are a
    // programming error. For commands that only look.
    enum class Access { ReadWrite, ReadOnly };

    // Hashes a std::string and a std::string_view alike, so lookups by view allocate nothing.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Values = std::unordered_map<std::string, int, KeyHash, std::equal_to<>>;

    // What the text of a store file holds.
    struct Decoded {
        Values values;                      // every key that holds a 32-bit integer
        std::vector<std::string> dropped;   // each key that does not, quoted with a bounded excerpt
        std::optional<std::string> problem; // why nothing could be read (unparseable, not an object)
    };

    /// Opens (or creates) the store kept in `file`, to read and write, doing its slow work where the
    /// build does by default (defaultBackgroundWork). An unreadable or unparseable file is reported
    /// once with Log::fault naming the file and the reason, renamed aside (e.g.
    /// "<file>.corrupt-<unix time>", never overwriting an earlier one), and the store starts empty
    /// (callers read defaults). A file that parses but holds some values that are not 32-bit
    /// integers is renamed aside too, but its good keys are kept (and written back) and the dropped
    /// keys are named in the report. With Access::ReadOnly the report says what is wrong and the
    /// file stays as it is.
    explicit KeyValueStore(std::filesystem::path file);
    /// Opens the store kept in `file` as above, doing its slow work as `work` says.
    KeyValueStore(std::filesystem::path file, BackgroundWork work, Access access = Access::ReadWrite);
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
    /// Starts committing every write made so far without waiting for the disk or the usual delay
    /// (between frames, the end of the frame commits).
    void startCommit();
    /// Why the latest commit failed, until one succeeds; nothing while saving works.
    std::optional<std::string> saveFailure() const;
    /// Whether every write made so far is on disk.
    bool saved() const;
    /// Every key and value, sorted by key.
    std::vector<std::pair<std::string, int>> entries() const;
    /// The file the store lives in.
    const std::filesystem::path& file() const;

    /// Reads the text of a store file; never throws.
    static Decoded decode(std::string_view text);

private:
    // The values, the writer thread and what they share, behind the header.
    class Keeper;

    std::unique_ptr<Keeper> keeper_;
};

} // namespace engine
