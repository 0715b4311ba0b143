/*
 * Times whole runs of the diorama's physics, each on a freshly built scene, and reports the median
 * run divided by its steps. One untimed run goes first.
 */
#include "support/DioramaStepTimer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace bench_support {
namespace {

int runsFor(int steps) {
    // Rounds up: 600 steps make (600 + 249) / 250 = 3 runs, and 0 steps still make one.
    return std::max(1, (steps + DioramaStepTimer::stepsPerRun - 1) / DioramaStepTimer::stepsPerRun);
}

} // namespace

DioramaStepTimer::DioramaStepTimer(const std::filesystem::path& storeFile)
    : side_(storeFile), diorama_(testing_support::makeDiorama()) {}

double DioramaStepTimer::runMilliseconds() {
    side_.build(diorama_);
    const auto start = std::chrono::steady_clock::now();
    for (int step = 0; step < stepsPerRun; ++step) {
        side_.wakeAll();
        side_.tick();
    }
    // Read before clear(), so neither building nor tearing down counts.
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    side_.clear();
    return elapsed.count();
}

double DioramaStepTimer::millisecondsPerStep(int steps) {
    const int runs = runsFor(steps);
    runMilliseconds();
    std::vector<double> times;
    for (int run = 0; run < runs; ++run)
        times.push_back(runMilliseconds());
    // Only the middle element needs its place: index 1 of 3 runs.
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[size_t(runs / 2)] / stepsPerRun;
}

std::string DioramaStepTimer::report(int steps) {
    char line[160];
    std::snprintf(line, sizeof line, "diorama physics step: %.4f ms (median of %d runs of %d steps)",
                  millisecondsPerStep(steps), runsFor(steps), stepsPerRun);
    return line;
}

} // namespace bench_support
