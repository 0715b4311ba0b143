#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench_support {

// Prints the usual table and keeps each benchmark's time (the median when repetitions report
// aggregates, else the single run) so that two of them can be set against each other.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    /// Prints "`label` ratio: measured / baseline (goal)" when both were run.
    void printRatio(const std::string& measured, const std::string& baseline, const char* label,
                    const char* goal) const;

    /// Prints "`label` difference: measured - baseline in microseconds (goal)" when both were run.
    void printDifference(const std::string& measured, const std::string& baseline, const char* label,
                         const char* goal) const;

private:
    // A median in its benchmark's time unit, and the seconds that unit lasts.
    struct Time {
        double value;
        double secondsPerUnit;
        double seconds() const { return value * secondsPerUnit; }
    };
    std::map<std::string, Time> times_;
};

// The two benchmarks of a program whose ratio it prints, and what the ratio should be.
struct Ratio {
    std::string measured;
    std::string baseline;
    const char* label;
    const char* goal;
};

/// Runs the benchmarks the command line selects and prints `ratio`; false, with a message, for an
/// argument the benchmark library does not know.
bool runAndPrintRatio(int argc, char** argv, const Ratio& ratio);

} // namespace bench_support
