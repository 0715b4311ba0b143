/*
 * Checks a store of string keys and int values kept as one JSON object on disk, by comparing what
 * the store answers in memory, what a separate parse of the file finds and what the log captured.
 * The fixture gives a test its own directory; a store built on a path there loads the file, writes
 * change memory, and flush, destruction or background work carries them to disk. Later groups
 * start from damaged files, blocked directories and killed processes. Where a test watches
 * loading, the LogCapture must exist before the store, since faults are reported from the
 * constructor.
 */
#include "engine/KeyValueStore.h"

#include "engine/BackgroundWork.h"
#include "engine/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <climits>
#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this variable for the program to declare; posix_spawn is given it below so that the
// child inherits the environment.
extern char** environ;

namespace engine {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, int>>;

// A path that cannot be opened gives an empty string, because the iterators meet the end at once,
// so a caller cannot tell a missing file from an empty one.
std::string readFile(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The unnamed stream is closed at the end of its statement, so the contents have left its buffer
// when the function returns.
void writeFile(const fs::path& path, std::string_view contents) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

// The entries the file on disk holds, sorted by key; empty when the file is missing or unreadable.
Entries entriesOnDisk(const fs::path& path) {
    // The last argument turns exceptions off: text that does not parse gives a discarded value,
    // for which is_object is false. Pollers rely on this, since they may look before the file
    // exists.
    const auto document = nlohmann::json::parse(readFile(path), nullptr, false);
    if (!document.is_object())
        return {};
    std::map<std::string, int> sorted;
    // get<int> throws on a string value and does not check the range, so this helper suits files
    // whose values are all numbers that fit an int.
    for (const auto& [key, value] : document.items())
        sorted.emplace(key, value.get<int>());
    return {sorted.begin(), sorted.end()};
}

// Polls for a state the writer reaches on its own; the bound only keeps a broken writer from hanging.
bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the clock, so a state already reached returns at once without
    // a sleep.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int faultCount(const LogCapture& capture) {
    const auto lines = capture.lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [](const LogLine& line) { return line.level == LogLevel::Fault; }));
}

// Gives a test a directory of its own under the system's temporary one. Suite, test name and
// process id make up its name, so test processes running side by side do not meet.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        // Parameterized tests have slashes in their names, as in
        // KeyValueStoreFiles/KeyValueStoreCorruptTest; left in, they would turn one directory name
        // into several nested ones.
        std::replace(name.begin(), name.end(), '/', '-');
        directory = fs::temp_directory_path() / ("knockabout-" + name + "-" + std::to_string(::getpid()));
        // Process ids are reused, so a run that ended before TearDown may have left a directory of
        // this name.
        fs::remove_all(directory);
        fs::create_directories(directory);
    }
    void TearDown() override { fs::remove_all(directory); }

    // Nested one level down, so every test also shows that missing parent directories are made.
    fs::path storeFile() const { return directory / "save" / "store.json"; }

    // Recognizes what the store has set aside by the ".corrupt-" in its name, next to the store
    // file. The iterator throws when the parent directory is missing, so call this only once that
    // exists. The order of the result is not fixed.
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(storeFile().parent_path()))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
                found.push_back(entry.path());
        return found;
    }

    fs::path directory;
};

// The default given to read is returned but not stored, which is why has is still false after the
// first read.
TEST_F(KeyValueStoreTest, ReadsDefaultsUntilWrittenThenTheLatestValue) {
    KeyValueStore store(storeFile());
    EXPECT_EQ(store.read("coins", 7), 7);
    EXPECT_FALSE(store.has("coins"));

    store.write("coins", 3);
    store.write("coins", -40);
    EXPECT_EQ(store.read("coins", 7), -40);
    EXPECT_TRUE(store.has("coins"));
    EXPECT_EQ(store.file(), storeFile());
}

TEST_F(KeyValueStoreTest, KeysAreCaseSensitiveAndEntriesSortedByKey) {
    KeyValueStore store(storeFile());
    store.write("level", 1);
    store.write("Level", 2);
    store.write("LEVEL", 3);
    EXPECT_EQ(store.read("level", 0), 1);
    EXPECT_EQ(store.read("Level", 0), 2);
    EXPECT_FALSE(store.has("lEvel"));
    // Keys sort by byte value, capitals first: 'E' (0x45) before 'e' (0x65) puts LEVEL ahead of
    // Level, and 'L' before 'l' puts level last.
    EXPECT_EQ(store.entries(), (Entries{{"LEVEL", 3}, {"Level", 2}, {"level", 1}}));
}

TEST_F(KeyValueStoreTest, AnyKeyAndTheWholeIntRangeSurviveAReopen) {
    // The keys hold characters that JSON must escape or that look like its structure: quotes, a
    // backslash, control characters, braces and multi-byte UTF-8. INT_MAX and INT_MIN are the two
    // ends of the value range.
    const Entries written = {
        {"", 0},
        {" ", 1},
        {"/", INT_MAX},
        {"a/b\\c", INT_MIN},
        {"line\nbreak\ttab", -1},
        {"quote\"d", 42},
        {"{\"not\": \"json\"}", 5},
        {"ünicøde 日本 🎯", 9},
    };
    LogCapture capture;
    {
        // Nothing calls flush here, so the end of this scope matters: the destructor has to see
        // that all values are on disk before the file is read.
        KeyValueStore store(storeFile());
        for (const auto& [key, value] : written)
            store.write(key, value);
    }
    auto sorted = written;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(entriesOnDisk(storeFile()), sorted) << "the file is a JSON object of key -> integer";
    EXPECT_EQ(KeyValueStore(storeFile()).entries(), sorted);
    EXPECT_EQ(faultCount(capture), 0);
}

TEST_F(KeyValueStoreTest, FlushPutsEveryWriteSoFarOnDisk) {
    KeyValueStore store(storeFile());
    store.write("a", 1);
    store.write("b", 2);
    store.flush();
    EXPECT_EQ(entriesOnDisk(storeFile()), (Entries{{"a", 1}, {"b", 2}}));

    // The second flush must replace the value of a and still carry b, which was not written again.
    store.write("a", 10);
    store.flush();
    EXPECT_EQ(entriesOnDisk(storeFile()), (Entries{{"a", 10}, {"b", 2}}));
}

TEST_F(KeyValueStoreTest, FlushWithNothingWrittenLeavesNoFile) {
    KeyValueStore store(storeFile());
    store.flush();
    EXPECT_FALSE(fs::exists(storeFile()));
}

// A write that lands while a commit is under way must still reach the disk, with no flush and no
// later write to carry it. The commit's temporary file shows when one is under way.
TEST_F(KeyValueStoreTest, AWriteDuringACommitReachesTheDiskWithoutAFlush) {
    // The test needs a store with a writer thread, because nothing in the loop asks for a commit.
    KeyValueStore store(storeFile(), BackgroundWork::OwnThreads);
    fs::path temporary = storeFile();
    temporary += ".tmp";
    for (int round = 1; round <= 5; ++round) {
        store.write("before", round);
        // The temporary may exist so briefly that the loop misses it, even though it spins without
        // sleeping. After one second the round goes on and checks an ordinary late write instead.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!fs::exists(temporary) && std::chrono::steady_clock::now() < giveUp) {
        }
        store.write("during", round);
        // A lost write would leave "during" at the previous round's number, or absent in round 1,
        // until eventually gives up.
        ASSERT_TRUE(eventually([&] { return entriesOnDisk(storeFile()) == store.entries(); }))
            << "round " << round << ": " << readFile(storeFile());
    }
}

// A write of a key that exists takes no lock, so one that lands just as a commit takes the values
// must still ride on that commit or wake the writer: a burst of writes reaches the disk without a
// flush, whatever moment it ends at.
TEST_F(KeyValueStoreTest, EveryBurstOfWritesReachesTheDiskWhateverMomentItEndsAt) {
    KeyValueStore store(storeFile(), BackgroundWork::OwnThreads);
    const std::array<std::string, 4> keys{"a", "b", "c", "d"};
    // A fixed seed gives the same burst lengths in each run, though the timing of the threads
    // still varies.
    std::mt19937 random(21);
    for (int round = 1; round <= 20; ++round) {
        // Up to a little more than the writer's coalescing delay, so bursts end before, during and
        // after its commits.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(random() % 70'000);
        // The round is part of the value, so a leftover from an earlier round differs from a
        // current value while a burst stays below a million writes. In round 3 the fifth write has
        // value 4, goes to keys[4 % 4], which is "a", and stores 3000004.
        for (int value = 0; std::chrono::steady_clock::now() < until; ++value)
            store.write(keys[value % keys.size()], round * 1'000'000 + value);
        ASSERT_TRUE(eventually([&] { return entriesOnDisk(storeFile()) == store.entries(); }))
            << "round " << round << ": " << readFile(storeFile());
    }
}

TEST_F(KeyValueStoreTest, AcceptsAHandEditedFile) {
    // Both ends of the int range must load, whatever the spacing and key order, and -0 must count
    // as the integer 0 and not as a float.
    writeFile(storeFile(), R"({"min":-2147483648,  "max" : 2147483647,
                               "zero": 0, "negative zero": -0})");
    LogCapture capture;
    KeyValueStore store(storeFile());
    EXPECT_EQ(store.entries(),
              (Entries{{"max", INT_MAX}, {"min", INT_MIN}, {"negative zero", 0}, {"zero", 0}}));
    EXPECT_EQ(faultCount(capture), 0);
}

TEST_F(KeyValueStoreTest, KeyThatIsNotUtf8NeverStopsTheWriter) {
    KeyValueStore store(storeFile());
    // The bytes 0xFF and 0xFE never occur in UTF-8, which JSON text has to be, so this key cannot
    // go to the file as it is. Memory must keep it under its exact bytes, and it must not hold
    // back "good", which is saved by the same flush.
    store.write("bad \xFF\xFE", 1);
    store.write("good", 2);
    store.flush();
    EXPECT_EQ(store.read("bad \xFF\xFE", 0), 1);
    EXPECT_EQ(KeyValueStore(storeFile()).read("good", 0), 2);
}

// A hand-written file as compact as it can be and just within the 4 MiB a store file may hold: its
// indented form would not be.
std::string compactFileNearTheLimit() {
    // 4u << 20 is 4 * 1,048,576 = 4,194,304 bytes, the number that the failure message further
    // down quotes.
    constexpr size_t limit = 4u << 20;
    std::string text = "{\"progress\":7";
    // An entry takes at most 100 bytes: 2 for the comma and quote, 90 for the k's, up to 5 digits
    // and 3 for the rest. The margin of 120 therefore leaves room for the last entry and the
    // brace, and the file ends 20 to 119 bytes short of the limit.
    for (int index = 0; text.size() + 120 < limit; ++index)
        text += ",\"" + std::string(90, 'k') + std::to_string(index) + "\":1";
    return text + "}";
}

TEST_F(KeyValueStoreTest, AFileNearTheSizeLimitIsWrittenBackSoTheNextStartReadsIt) {
    const std::string text = compactFileNearTheLimit();
    writeFile(storeFile(), text);
    LogCapture capture;
    Entries expected;
    {
        KeyValueStore store(storeFile());
        // 7 and 8 have the same number of digits, so the changed values still fit when written as
        // compactly as they came.
        store.write("progress", 8);
        store.flush();
        expected = store.entries();
    }
    EXPECT_EQ(KeyValueStore(storeFile()).entries(), expected);
    EXPECT_EQ(faultCount(capture), 0);
}

TEST_F(KeyValueStoreTest, ValuesBeyondTheSizeLimitFailTheSaveAndLeaveTheFileAsItWas) {
    const std::string text = compactFileNearTheLimit();
    writeFile(storeFile(), text);
    LogCapture capture;
    KeyValueStore store(storeFile());
    // The file has at most 119 bytes to spare, so a key of 200 bytes cannot fit even in the most
    // compact form.
    store.write(std::string(200, 'x'), 1);
    store.flush();
    // On a mismatch EXPECT_EQ would print both four-megabyte texts; this form prints only the
    // message.
    EXPECT_TRUE(readFile(storeFile()) == text) << "the file on disk changed";
    EXPECT_EQ(store.read(std::string(200, 'x'), 0), 1);
    // saveFailure holds nothing while there is no failure to tell of, so the ASSERT has to come
    // before the dereferences.
    ASSERT_TRUE(store.saveFailure());
    EXPECT_NE(store.saveFailure()->find("need more than the 4194304 bytes a store file may hold"),
              std::string::npos)
        << *store.saveFailure();
    EXPECT_EQ(faultCount(capture), 1);
}

// A file the store must refuse as a whole. The name ends up in the test's name, so GoogleTest
// allows only letters, digits and underscores in it; the reason is a piece of text that the log
// line must contain.
struct CorruptFile {
    std::string name;
    std::string contents;
    std::string reason;
};

class KeyValueStoreCorruptTest : public KeyValueStoreTest,
                                 public ::testing::WithParamInterface<CorruptFile> {};

// The checks follow the order of events. The constructor alone must move the file, so the path is
// free before the first write, and its one log line must name the store file, the reason and the
// new place. A later write then makes a fresh file at the old path.
TEST_P(KeyValueStoreCorruptTest, IsReportedOnceMovedAsideIntactAndTheStoreStartsEmpty) {
    writeFile(storeFile(), GetParam().contents);
    LogCapture capture;
    {
        KeyValueStore store(storeFile());
        EXPECT_TRUE(store.entries().empty());
        EXPECT_EQ(store.read("a", 5), 5);

        const auto aside = asideFiles();
        // An ASSERT, because aside[0] below would reach outside an empty vector.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), GetParam().contents);
        EXPECT_FALSE(fs::exists(storeFile()));
        const auto lines = capture.lines();
        ASSERT_EQ(lines.size(), 1u);
        const LogLine& report = lines[0];
        EXPECT_EQ(report.level, LogLevel::Fault);
        EXPECT_NE(report.text.find(storeFile().string()), std::string::npos) << report.text;
        EXPECT_NE(report.text.find(GetParam().reason), std::string::npos) << report.text;
        EXPECT_NE(report.text.find(aside[0].string()), std::string::npos) << report.text;

        store.write("a", 1);
        store.flush();
    }
    EXPECT_EQ(entriesOnDisk(storeFile()), (Entries{{"a", 1}}));
    // Still the one line from loading: neither the flush nor the destructor may add another.
    EXPECT_EQ(capture.lines().size(), 1u);
}

// Binary passes its length of 4 because a plain C string would end at the leading zero byte. 1e999
// is beyond the largest double, about 1.8e308. DeepNesting is balanced and refused for its depth
// alone. HundredsOfMegabytesWorth holds 5 << 20 = 5,242,880 spaces, which is valid JSON but
// already above the 4,194,304 bytes allowed.
INSTANTIATE_TEST_SUITE_P(
    KeyValueStoreFiles, KeyValueStoreCorruptTest,
    ::testing::Values(
        CorruptFile{"Empty", "", "not valid JSON"},
        CorruptFile{"Truncated", "{\n  \"a\": 1,\n  \"b\"", "not valid JSON"},
        CorruptFile{"TrailingGarbage", "{\"a\": 1} x", "not valid JSON"},
        CorruptFile{"Binary", std::string("\x00\x01\xFF{", 4), "not valid JSON"},
        CorruptFile{"ArrayTopLevel", "[1, 2]", "array"}, CorruptFile{"NumberTopLevel", "7", "number"},
        CorruptFile{"NumberBeyondADouble", "{\"a\": 1e999}", "not valid JSON"},
        CorruptFile{"DeepNesting", "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
                    "nested deeper than"},
        CorruptFile{"HundredsOfMegabytesWorth", "{\"a\": 1" + std::string(5 << 20, ' ') + "}", "too large"}),
    [](const ::testing::TestParamInfo<CorruptFile>& info) { return info.param.name; });

// A file that parses as an object but has a value that is no 32-bit integer. kept must be in key
// order to match entries(); dropped is looked for right after "key " and may go on with the value
// as the report shows it.
struct SalvagedFile {
    std::string name;
    std::string contents;
    Entries kept;
    std::string dropped; // a key named in the report
};

class KeyValueStoreSalvageTest : public KeyValueStoreTest,
                                 public ::testing::WithParamInterface<SalvagedFile> {};

// In contrast to a corrupt file, the good keys survive loading. The original is still set aside
// whole, so the dropped values can be found there.
TEST_P(KeyValueStoreSalvageTest, KeepsEveryGoodKeyNamesTheDroppedOnesAndSetsTheFileAside) {
    writeFile(storeFile(), GetParam().contents);
    LogCapture capture;
    {
        KeyValueStore store(storeFile());
        EXPECT_EQ(store.entries(), GetParam().kept);
        const auto aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), GetParam().contents);
        const auto lines = capture.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, LogLevel::Fault);
        EXPECT_NE(lines[0].text.find("key " + GetParam().dropped), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find("not 32-bit integers"), std::string::npos) << lines[0].text;
    }
    // No write or flush was called, so the store must treat the salvaged keys as unsaved. For
    // NullValue nothing is kept, and the result is empty whether the file is missing or holds an
    // empty object.
    EXPECT_EQ(entriesOnDisk(storeFile()), GetParam().kept) << "the good keys reach the file again unasked";
}

// AboveIntMax and BelowIntMin lie one step outside the range. 1.0 is dropped although it is whole,
// because its text makes it a float; 99999999999999999999 exceeds 64 bits, so nlohmann parses it
// as a double too. LongText expects the report to quote 40 of the 100,000 characters.
INSTANTIATE_TEST_SUITE_P(
    KeyValueStoreFiles, KeyValueStoreSalvageTest,
    ::testing::Values(
        SalvagedFile{"StringValue", R"({"a": 1, "b": "2"})", {{"a", 1}}, R"("b" holding "2")"},
        SalvagedFile{"FloatValue", R"({"a": 1.5, "c": 3})", {{"c", 3}}, R"("a" holding 1.5)"},
        SalvagedFile{"IntegralFloatValue", R"({"a": 1.0, "c": 3})", {{"c", 3}}, R"("a")"},
        SalvagedFile{"AboveIntMax", R"({"a": 2147483648, "c": 3})", {{"c", 3}}, "\"a\" holding 2147483648"},
        SalvagedFile{"BelowIntMin", R"({"a": -2147483649, "c": 3})", {{"c", 3}}, "\"a\" holding -2147483649"},
        SalvagedFile{"BeyondInt64", R"({"a": 99999999999999999999, "c": 3})", {{"c", 3}}, R"("a")"},
        SalvagedFile{"BoolValue", R"({"a": true, "c": 3})", {{"c", 3}}, R"("a" holding true)"},
        SalvagedFile{"NullValue", R"({"a": null})", {}, R"("a" holding null)"},
        SalvagedFile{"NestedValue",
                     R"({"a": {"b": [1, 2]}, "c": 3})",
                     {{"c", 3}},
                     R"("a" holding an object of 1 keys)"},
        SalvagedFile{"LongText",
                     "{\"a\": \"" + std::string(100000, 'x') + "\", \"c\": 3}",
                     {{"c", 3}},
                     "\"a\" holding \"" + std::string(40, 'x') + "\"..."}),
    [](const ::testing::TestParamInfo<SalvagedFile>& info) { return info.param.name; });

// Opened for writing, a store would set this same file aside and rewrite it; here it must stay in
// place byte for byte. For an absent path not even the parent directory may appear.
TEST_F(KeyValueStoreTest, ReadOnlyAccessReportsButNeverTouchesTheDisk) {
    writeFile(storeFile(), R"({"a": 1, "b": "2"})");
    LogCapture capture;
    const KeyValueStore salvaged(storeFile(), defaultBackgroundWork, KeyValueStore::Access::ReadOnly);
    EXPECT_EQ(salvaged.entries(), (Entries{{"a", 1}}));
    EXPECT_EQ(capture.count("read-only"), 1);
    EXPECT_EQ(readFile(storeFile()), R"({"a": 1, "b": "2"})");
    EXPECT_TRUE(asideFiles().empty());

    const fs::path absent = directory / "absent" / "store.json";
    const KeyValueStore missing(absent, defaultBackgroundWork, KeyValueStore::Access::ReadOnly);
    EXPECT_TRUE(missing.entries().empty());
    EXPECT_FALSE(fs::exists(absent.parent_path()));
}

// A kill or a stranger may leave anything where the commit writes its temporary.
TEST_F(KeyValueStoreTest, AStaleTemporaryNeverBlocksSaving) {
    fs::path temporary = storeFile();
    temporary += ".tmp";
    // The leftovers are a plain file, a directory that a simple remove refuses because it is not
    // empty, and a FIFO, whose opening for writing would normally wait for a reader. Each round
    // adds 1 to the value the previous one saved, so the final 3 shows that all three saves
    // landed.
    for (const auto& leave : std::vector<std::function<void()>>{
             [&] { writeFile(temporary, "half a commit"); },
             [&] { fs::create_directories(temporary / "inside"); },
             [&] { ASSERT_EQ(::mkfifo(temporary.c_str(), 0644), 0); },
         }) {
        leave();
        {
            KeyValueStore store(storeFile());
            store.write("a", store.read("a", 0) + 1);
        }
        // symlink_status looks at the name itself, so even a dangling link left there would count
        // as existing.
        EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));
    }
    EXPECT_EQ(entriesOnDisk(storeFile()), (Entries{{"a", 3}}));
}

TEST_F(KeyValueStoreTest, AFifoInPlaceOfTheFileIsSetAsideWithoutWaiting) {
    fs::create_directories(storeFile().parent_path());
    // Opening a FIFO for reading normally waits until somebody opens it for writing. Nobody does
    // here, so a plain blocking open in the constructor would hang the test.
    ASSERT_EQ(::mkfifo(storeFile().c_str(), 0644), 0);
    LogCapture capture;
    KeyValueStore store(storeFile());
    EXPECT_EQ(capture.count("not a regular file (a FIFO)"), 1);
    EXPECT_EQ(asideFiles().size(), 1u);
    store.write("a", 1);
    store.flush();
    EXPECT_EQ(entriesOnDisk(storeFile()), (Entries{{"a", 1}}));
}

TEST_F(KeyValueStoreTest, StartCommitGoesToTheDiskWithoutWaitingForIt) {
    KeyValueStore store(storeFile(), BackgroundWork::OwnThreads);
    store.write("a", 1);
    store.startCommit();
    // startCommit does not say when the values arrive, so the disk is polled here instead of being
    // read once.
    EXPECT_TRUE(eventually([&] { return entriesOnDisk(storeFile()) == Entries{{"a", 1}}; }));
}

TEST_F(KeyValueStoreTest, CorruptFilesMovedAsideNeverOverwriteEachOther) {
    const std::vector<std::string> contents = {"first", "second", "third"};
    // None of the texts is JSON, so each store sets its file aside, one right after the other.
    // Names taken from a coarse clock alone would repeat, and a POSIX rename replaces an existing
    // file without notice.
    for (const auto& text : contents) {
        writeFile(storeFile(), text);
        LogCapture capture;
        KeyValueStore store(storeFile());
    }
    std::vector<std::string> kept;
    for (const auto& path : asideFiles())
        kept.push_back(readFile(path));
    // A directory listing has no fixed order; sorting makes the comparison independent of it.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(KeyValueStoreTest, SomethingOtherThanAFileInItsPlaceIsMovedAside) {
    // This puts a directory, not a file, at the store's own path. It must be moved together with
    // its contents, which frees the path for the next save.
    fs::create_directories(storeFile() / "inside");
    LogCapture capture;
    KeyValueStore store(storeFile());
    EXPECT_EQ(capture.count(storeFile().string()), 1);
    ASSERT_EQ(asideFiles().size(), 1u);
    EXPECT_TRUE(fs::exists(asideFiles()[0] / "inside"));

    store.write("a", 1);
    store.flush();
    EXPECT_EQ(entriesOnDisk(storeFile()), (Entries{{"a", 1}}));
}

// A regular file where the store's directory should be blocks every commit, even for root.
TEST_F(KeyValueStoreTest, DiskFailureIsReportedOncePerStreakKeepsValuesAndRetries) {
    const fs::path blocker = directory / "blocked";
    const fs::path file = blocker / "store.json";
    writeFile(blocker, "not a directory");
    LogCapture capture;
    KeyValueStore store(file);

    // Three flushes fail in a row, with a new value before the second, and together they count as
    // one streak with one report.
    store.write("a", 1);
    store.flush();
    store.write("a", 2);
    store.flush();
    store.flush();
    EXPECT_EQ(faultCount(capture), 1);
    EXPECT_EQ(capture.count(file.string()), 1);
    EXPECT_EQ(store.read("a", 0), 2);

    // With the regular file gone, the store can make the directory of that name itself.
    fs::remove(blocker);
    store.flush();
    EXPECT_EQ(entriesOnDisk(file), (Entries{{"a", 2}})) << "a flush retries with no new write";

    // The successful save has turned the blocker into a directory holding store.json, which
    // fs::remove would refuse, so remove_all is needed. That save also ended the first streak.
    fs::remove_all(blocker);
    writeFile(blocker, "not a directory");
    store.write("a", 3);
    store.flush();
    EXPECT_EQ(faultCount(capture), 2) << "a new streak of failures is reported again";
    EXPECT_EQ(store.read("a", 0), 3);
}

// Nothing writes or flushes after the failure: the store tries again by itself, with or without a
// writer thread, and says why it cannot save until it can.
class KeyValueStoreRetryTest : public KeyValueStoreTest,
                               public testing::WithParamInterface<BackgroundWork> {};

// Once the blocker is gone, the test only calls commitBetweenFrames, which gives a store without a
// thread its turns to work. The same loop serves both modes, and saved() tells when the retry has
// got through.
TEST_P(KeyValueStoreRetryTest, AFailedSaveIsTriedAgainOnItsOwnOnceTheDiskTakesIt) {
    const fs::path blocker = directory / "blocked";
    const fs::path file = blocker / "store.json";
    writeFile(blocker, "not a directory");
    LogCapture capture;
    KeyValueStore store(file, GetParam());
    EXPECT_FALSE(store.saveFailure());
    store.write("a", 1);
    store.flush();
    ASSERT_TRUE(store.saveFailure());
    EXPECT_NE(store.saveFailure()->find(blocker.string()), std::string::npos) << *store.saveFailure();
    EXPECT_FALSE(store.saved());

    fs::remove(blocker);
    // The bound is a multiple of retryDelay, so it leaves time for several attempts and follows
    // the constant if that changes.
    const auto deadline = std::chrono::steady_clock::now() + 10 * KeyValueStore::retryDelay;
    while (!store.saved() && std::chrono::steady_clock::now() < deadline) {
        store.commitBetweenFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(store.saved());
    EXPECT_FALSE(store.saveFailure());
    EXPECT_EQ(entriesOnDisk(file), (Entries{{"a", 1}}));
    EXPECT_EQ(faultCount(capture), 1);
}

// Without the function that names them, the two cases would be listed only by their index, 0 and
// 1.
INSTANTIATE_TEST_SUITE_P(Work, KeyValueStoreRetryTest,
                         testing::Values(BackgroundWork::OwnThreads, BackgroundWork::BetweenFrames),
                         [](const auto& info) {
                             return info.param == BackgroundWork::OwnThreads ? "WriterThread"
                                                                             : "BetweenFrames";
                         });

// Starts store_writer with its standard output on a pipe and waits for the byte that says its
// first round is on disk.
pid_t startWriterAndAwaitFirstCommit(const fs::path& storeFile) {
    // The child writes to pipeEnds[1] and this process reads from pipeEnds[0]. The caller has to
    // reap the returned process with waitpid; -1 means that no child was started.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string program = KNOCKABOUT_TEST_BIN_DIR "/store_writer";
    std::string argument = storeFile.string();
    // posix_spawn wants pointers to non-const characters, so both strings are locals that outlive
    // the call; the null pointer ends the list.
    char* const arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = -1;
    // posix_spawn returns the error number itself, which is why strerror is given the result and
    // not errno.
    const int error = ::posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    EXPECT_EQ(error, 0) << "cannot start " << program << ": " << std::strerror(error);
    char ready = 0;
    // The parent has closed its own write end by now. If the child ends without writing, read
    // therefore returns 0 at the end of the pipe instead of waiting forever.
    const bool announced = error == 0 && ::read(pipeEnds[0], &ready, 1) == 1;
    ::close(pipeEnds[0]);
    EXPECT_TRUE(error != 0 || announced) << "store_writer ended before its first commit";
    return error == 0 ? child : -1;
}

// store_writer commits back to back, so most kills land inside a commit. Each key only grows and
// "counter" is written first, so any whole snapshot has every value <= counter and none below what
// the previous run left; the round committed before the signal must survive, so counter grows.
TEST_F(KeyValueStoreTest, KillAtAnyInstantLeavesTheOldOrTheNewContents) {
    // A new seed per run tries other moments. The trace puts it in each failure message, so the
    // same delays can be used again, though the exact timing cannot.
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> lifeMicroseconds(0, 5000);
    // The runs share one file, and this holds what was in it after the previous kill. In the first
    // run previous["counter"] creates a 0, so the counter must be at least 1 by then.
    std::map<std::string, int> previous;
    int killsInsideACommit = 0;

    for (int run = 0; run < 100; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const pid_t child = startWriterAndAwaitFirstCommit(storeFile());
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(lifeMicroseconds(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // kill also succeeds on a child that has ended but is not yet reaped, so only the status
        // shows that the signal ended it.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "store_writer ended by itself";
        fs::path temporary = storeFile();
        // += changes the path in place and returns it, and the bool counts as 0 or 1. The look
        // comes before a store opens the path, so it sees what the writer left.
        killsInsideACommit += fs::exists(temporary += ".tmp");

        LogCapture capture;
        const KeyValueStore store(storeFile());
        // An interrupted commit must not look like damage, so loading may log nothing at all. The
        // message is built only on failure, when a first line exists.
        ASSERT_EQ(capture.lines().size(), 0u) << capture.lines()[0].text;
        const auto entries = store.entries();
        const int counter = store.read("counter", 0);
        EXPECT_GT(counter, previous["counter"]);
        for (const auto& [key, value] : entries)
            EXPECT_LE(value, counter) << key;
        // A key that has vanished reads as INT_MIN and so fails against the higher value it had
        // before.
        for (const auto& [key, value] : previous)
            EXPECT_GE(store.read(key, INT_MIN), value) << key;
        previous = {entries.begin(), entries.end()};
    }
    RecordProperty("killsInsideACommit", killsInsideACommit);
    EXPECT_GT(killsInsideACommit, 0) << "no kill landed inside a commit, so the test proved only half";
}

} // namespace
} // namespace engine
