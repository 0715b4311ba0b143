/*
 * Collects repeated benchmark timings, pairs them up and prints each comparison as a median with
 * its range and a goal verdict. runBenchmarks must come first: it drives ReportRuns, which files
 * the times by name. ratios then divides two lists pairwise into a Spread, and Goal::describe
 * judges its median. A name with no timings gives a count of 0, and printRatio prints nothing.
 */
#include "support/RatioReporter.h"

#include <algorithm>
#include <cstdio>

namespace bench_support {

// Compares the unrounded figure, so 1.152 misses a goal of 1.15 even where both print as 1.15.
std::string Goal::describe(double ratio) const {
    char text[64];
    switch (kind) {
    case Kind::AtMost:
        std::snprintf(text, sizeof text, "goal <= %.2f, %s", value, ratio <= value ? "met" : "missed");
        return text;
    case Kind::AtLeast:
        std::snprintf(text, sizeof text, "goal >= %.2f, %s", value, ratio >= value ? "met" : "missed");
        return text;
    case Kind::Printed:
        break;
    }
    return "printed, no goal";
}

// Takes its values by copy to sort them. An even count averages the middle two: {3, 1, 10, 2}
// sorts to 1, 2, 3, 10 and gives a median of 2.5.
Spread Spread::of(std::vector<double> values) {
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    double median = values.size() % 2 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
    return {median, values.front(), values.back(), int(values.size())};
}

void printFigureLine(const std::string& what, const std::string& size, const std::string& unit,
                     const Spread& figures, const Goal& goal) {
    std::printf("%s, %s: %.2f %s (spread %.2f to %.2f over %d runs; %s)\n", what.c_str(), size.c_str(),
                figures.median, unit.c_str(), figures.low, figures.high, figures.count,
                goal.describe(figures.median).c_str());
}

void printRatioLine(const std::string& what, const std::string& baselineName, const std::string& size,
                    const Spread& ratios, const Goal& goal) {
    std::printf("%s / %s, %s: ratio %.3f (spread %.3f to %.3f over %d runs; %s)\n", what.c_str(),
                baselineName.c_str(), size.c_str(), ratios.median, ratios.low, ratios.high, ratios.count,
                goal.describe(ratios.median).c_str());
}

void printDifferenceLine(const std::string& what, const std::string& size, const Spread& microseconds,
                         double goalMicroseconds) {
    std::printf("%s, %s: %.1f microseconds (spread %.1f to %.1f over %d runs; %s)\n", what.c_str(),
                size.c_str(), microseconds.median, microseconds.low, microseconds.high, microseconds.count,
                Goal::atMost(goalMicroseconds).describe(microseconds.median).c_str());
}

// With repetitions, the console gets just the aggregates; a batch without any is passed on whole,
// so a single run still shows. Dividing by the unit multiplier undoes the scaling in
// GetAdjustedRealTime: 2.5 milliseconds is stored as 0.0025.
void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    std::vector<Run> shown;
    for (const Run& run : runs)
        if (run.run_type == Run::RT_Aggregate)
            shown.push_back(run);
        else
            seconds_[run.run_name.function_name].push_back(run.GetAdjustedRealTime() /
                                                           benchmark::GetTimeUnitMultiplier(run.time_unit));
    ConsoleReporter::ReportRuns(shown.empty() ? runs : shown);
}

const std::vector<double>& RatioReporter::repetitions(const std::string& name) const {
    static const std::vector<double> none;
    auto found = seconds_.find(name);
    return found == seconds_.end() ? none : found->second;
}

// Divides pair by pair before taking the median, and ignores the surplus of the longer list. Times
// 2, 4, 9 over 1, 2, 3 give 2, 2, 3 and a median of 2.
Spread RatioReporter::ratios(const std::string& measured, const std::string& baseline) const {
    const std::vector<double>& top = repetitions(measured);
    const std::vector<double>& bottom = repetitions(baseline);
    std::vector<double> paired;
    for (size_t i = 0; i < std::min(top.size(), bottom.size()); ++i)
        paired.push_back(top[i] / bottom[i]);
    return Spread::of(paired);
}

void RatioReporter::printRatio(const Ratio& ratio) const {
    Spread spread = ratios(ratio.measured, ratio.baseline);
    if (spread.count > 0)
        printRatioLine(ratio.what, ratio.baselineName, ratio.size, spread, ratio.goal);
}

bool runBenchmarks(int argc, char** argv, RatioReporter& reporter) {
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + argc);
    // Goes right after the program name, so argc must be at least 1, and ahead of the caller's
    // arguments, so a later setting of the same flag wins.
    arguments.insert(arguments.begin() + 1, interleave.data());
    int count = int(arguments.size());
    // Initialize takes out the flags it knows and lowers count, leaving the rest for the check
    // below.
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

bool runAndPrintRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter))
        return false;
    for (const Ratio& ratio : ratios)
        reporter.printRatio(ratio);
    return true;
}

} // namespace bench_support
