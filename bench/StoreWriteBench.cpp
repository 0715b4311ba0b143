// KeyValueStore::write on the calling thread against the same writes into a plain hash map, and the
// worst single write() seen while the background writer commits, against what a commit takes.
#include "engine/KeyValueStore.h"
#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int keyCount = 64;

std::vector<std::string> makeKeys() {
    std::vector<std::string> keys;
    for (int index = 0; index < keyCount; ++index)
        keys.push_back("progress/level" + std::to_string(index));
    return keys;
}

fs::path benchDirectory() {
    return fs::temp_directory_path() / ("knockabout-StoreWriteBench-" + std::to_string(::getpid()));
}

void StoreWrite(benchmark::State& state) {
    const auto keys = makeKeys();
    engine::KeyValueStore store(benchDirectory() / "throughput.json");
    int value = 0;
    for (auto _ : state) {
        store.write(keys[value % keyCount], value);
        ++value;
    }
}
BENCHMARK(StoreWrite)->MinTime(0.3)->Repetitions(7);

void MapWrite(benchmark::State& state) {
    const auto keys = makeKeys();
    std::unordered_map<std::string, int> map;
    int value = 0;
    for (auto _ : state) {
        map.insert_or_assign(keys[value % keyCount], value);
        ++value;
    }
    benchmark::DoNotOptimize(map);
}
BENCHMARK(MapWrite)->MinTime(0.3)->Repetitions(7);

double microseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::micro>(duration).count();
}

// Each commit renames a new file into place, so a changed modification time marks a commit.
long long modificationTime(const fs::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return 0;
    return status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec;
}

void spinFor(Clock::duration duration) {
    const auto until = Clock::now() + duration;
    while (Clock::now() < until) {
    }
}

// Typical and worst of a set of timings, in microseconds.
struct Spread {
    double typical;
    double worst;
};

// A write followed by a flush forces one whole commit: snapshot, temporary file, fsync, rename.
Spread measureCommit(engine::KeyValueStore& store, const std::string& key) {
    constexpr int samples = 20;
    double total = 0;
    double worst = 0;
    for (int sample = 1; sample <= samples; ++sample) {
        const auto start = Clock::now();
        store.write(key, -sample);
        store.flush();
        const double took = microseconds(Clock::now() - start);
        total += took;
        worst = std::max(worst, took);
    }
    return {total / samples, worst};
}

// The first write after the writer has gone idle is the one that wakes it; no other write does.
Spread measureWakingWrite(engine::KeyValueStore& store, const std::string& key) {
    constexpr int samples = 41;
    std::vector<double> took;
    for (int sample = 1; sample <= samples; ++sample) {
        store.flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto start = Clock::now();
        store.write(key, sample);
        took.push_back(microseconds(Clock::now() - start));
    }
    std::sort(took.begin(), took.end());
    return {took[samples / 2], took.back()};
}

// One run: the worst write of a busy loop over the mean commit; prints the run's figures.
double worstWriteOverCommit() {
    const auto keys = makeKeys();
    const fs::path file = benchDirectory() / "latency.json";
    engine::KeyValueStore store(file);
    for (const auto& key : keys)
        store.write(key, 0);
    store.flush();

    const Spread commit = measureCommit(store, keys[0]);
    const Spread wake = measureWakingWrite(store, keys[1]);

    // Writes paced like a busy frame loop, so the writer commits many times under them.
    constexpr int writes = 100'000;
    double writeWorst = 0;
    int commitsSeen = 0;
    long long lastCommit = modificationTime(file);
    const auto loopStart = Clock::now();
    for (int index = 0; index < writes; ++index) {
        const auto start = Clock::now();
        store.write(keys[index % keyCount], index);
        writeWorst = std::max(writeWorst, microseconds(Clock::now() - start));
        if (index % 100 == 0) {
            const long long commitTime = modificationTime(file);
            commitsSeen += commitTime != lastCommit;
            lastCommit = commitTime;
        }
        spinFor(std::chrono::microseconds(5));
    }
    const double loopMilliseconds = microseconds(Clock::now() - loopStart) / 1000;

    std::printf("disk commit (write + flush): mean %.1f us, worst %.1f us; write that wakes the idle writer: "
                "median %.1f us, worst %.1f us; worst single write(): %.1f us over %d writes in %.0f ms, "
                "during which %d commits landed\n",
                commit.typical, commit.worst, wake.typical, wake.worst, writeWorst, writes, loopMilliseconds,
                commitsSeen);
    return writeWorst / commit.typical;
}

// The caller never waits for the disk: the worst write stays below a commit, run after run.
void reportWorstWriteAgainstCommit() {
    constexpr int runs = 5;
    std::vector<double> ratios;
    for (int run = 0; run < runs; ++run)
        ratios.push_back(worstWriteOverCommit());
    bench_support::printRatioLine("worst store write of a busy loop", "mean disk commit",
                                  "64 keys, 100,000 writes a run", bench_support::Spread::of(ratios),
                                  bench_support::Goal::atMost(1.0));
}

} // namespace

int main(int argc, char** argv) {
    if (!bench_support::runAndPrintRatios(argc, argv,
                                          {{"StoreWrite", "MapWrite", "store write", "hash map write",
                                            "64 keys", bench_support::Goal::atMost(1.5)}}))
        return 1;
    reportWorstWriteAgainstCommit();
    fs::remove_all(benchDirectory());
    return 0;
}
