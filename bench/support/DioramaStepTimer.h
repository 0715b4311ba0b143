#pragma once

#include "support/DioramaWorld.h"

#include <filesystem>
#include <string>

namespace bench_support {

// The physics step of the benchmark diorama (10 fallen ragdoll characters, 20 bricks, 3 fast
// balls) in the engine, as PhysicsBench steps it: every body kept awake, the diorama built afresh
// every 250 steps. Each run of 250 steps is timed as a whole, because a browser's clock is coarse;
// the median run gives the figure. The same code runs natively and in the browser page, so the
// two figures compare.
class DioramaStepTimer {
public:
    static constexpr int stepsPerRun = 250;

    explicit DioramaStepTimer(const std::filesystem::path& storeFile);

    /// Milliseconds per step of the median run, over `steps` steps rounded up to whole runs, after
    /// one run to warm up.
    double millisecondsPerStep(int steps);
    /// millisecondsPerStep(steps) as the line both sides print: "diorama physics step: X ms ...".
    std::string report(int steps);

private:
    double runMilliseconds();

    DioramaWorld side_;
    testing_support::Diorama diorama_;
};

} // namespace bench_support
