#include "support/RatioReporter.h"

#include <cstdio>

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
        std::printf("%s ratio: %.2f (%s)\n", label, top->second.seconds() / bottom->second.seconds(), goal);
}

void RatioReporter::printDifference(const std::string& measured, const std::string& baseline,
                                    const char* label, const char* goal) const {
    auto top = times_.find(measured);
    auto bottom = times_.find(baseline);
    if (top != times_.end() && bottom != times_.end())
        std::printf("%s difference: %.1f microseconds (%s)\n", label,
                    (top->second.seconds() - bottom->second.seconds()) * 1e6, goal);
}

bool runAndPrintRatio(int argc, char** argv, const Ratio& ratio) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printRatio(ratio.measured, ratio.baseline, ratio.label, ratio.goal);
    return true;
}

} // namespace bench_support
