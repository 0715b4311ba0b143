#include "support/RatioReporter.h"

#include <cstdio>
#include <string>

namespace bench_support {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
        if (run.run_type == Run::RT_Iteration ||
            (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"))
            times_[run.run_name.function_name] = {run.GetAdjustedRealTime(),
                                                  1.0 / benchmark::GetTimeUnitMultiplier(run.time_unit)};
}

void RatioReporter::printRatio(const std::string& measured, const std::string& baseline, const char* label,
                               const char* goal) const {
    auto top = times_.find(measured);
    auto bottom = times_.find(baseline);
    if (top != times_.end() && bottom != times_.end())
        std::printf("%s ratio: %.2f (%s)\n", label,
                    (top->second.value * top->second.secondsPerUnit) / (bottom->second.value * bottom->second.secondsPerUnit),
                    goal);
}

void RatioReporter::printDifference(const std::string& measured, const std::string& baseline, const char* label,
                                    const char* goal) const {
    auto top = times_.find(measured);
    auto bottom = times_.find(baseline);
    if (top != times_.end() && bottom != times_.end())
        std::printf("%s difference: %.1f microseconds (%s)\n", label,
                    (top->second.value * top->second.secondsPerUnit - bottom->second.value * bottom->second.secondsPerUnit) *
                        1e6,
                    goal);
}

void runInterleaved(int argc, char** argv, RatioReporter& reporter) {
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + argc);
    arguments.insert(arguments.begin() + 1, interleave.data());
    int argumentCount = static_cast<int>(arguments.size());
    benchmark::Initialize(&argumentCount, arguments.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

} // namespace bench_support
