#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench_support {

// What a ratio should be: at most or at least `value`, or only printed.
struct Goal {
    enum class Kind { AtMost, AtLeast, Printed };
    Kind kind = Kind::Printed;
    double value = 0.0;

    static Goal atMost(double value) { return {Kind::AtMost, value}; }
    static Goal atLeast(double value) { return {Kind::AtLeast, value}; }
    /// "goal <= 1.15, met", "goal >= 1, missed" or "printed, no goal".
    std::string describe(double ratio) const;
};

// Two benchmarks of a program set against each other: what is measured, against which baseline
// (named in words, as "raw Bullet copy"), at which size ("10 characters"), and the goal.
struct Ratio {
    std::string measured;
    std::string baseline;
    std::string what;
    std::string baselineName;
    std::string size;
    Goal goal;
};

// The median and the range of a set of repeated figures.
struct Spread {
    double median = 0.0;
    double low = 0.0;
    double high = 0.0;
    int count = 0;

    static Spread of(std::vector<double> values);
};

/// Prints "`what`, `size`: M `unit` (spread L to H over N runs; goal ...)", for a figure measured
/// against a fixed goal rather than a baseline.
void printFigureLine(const std::string& what, const std::string& size, const std::string& unit,
                     const Spread& figures, const Goal& goal);
/// Prints "`what` / `baselineName`, `size`: ratio M (spread L to H over N runs; goal ...)".
void printRatioLine(const std::string& what, const std::string& baselineName, const std::string& size,
                    const Spread& ratios, const Goal& goal);
/// Prints "`what`, `size`: M microseconds (spread L to H over N runs; goal <= G)", the figure of a
/// difference for work too small for a ratio to mean much.
void printDifferenceLine(const std::string& what, const std::string& size, const Spread& microseconds,
                         double goalMicroseconds);

// Shows each benchmark's aggregates (or its single run) and keeps the real time of every
// repetition, so that two benchmarks' repetitions can be paired: with the repetitions of all
// benchmarks interleaved at random, the i-th of each ran at about the same moment, so a change in
// the machine's load falls on both sides of a ratio alike.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    /// The seconds of each repetition of benchmark `name`, in the order they ran.
    const std::vector<double>& repetitions(const std::string& name) const;
    /// The ratios of the paired repetitions of `measured` and `baseline`.
    Spread ratios(const std::string& measured, const std::string& baseline) const;
    /// Prints `ratio`'s line when both of its benchmarks ran.
    void printRatio(const Ratio& ratio) const;

private:
    std::map<std::string, std::vector<double>> seconds_;
};

/// Runs the benchmarks the command line selects, repetitions interleaved at random, into
/// `reporter`; false, with a message, for an argument the benchmark library does not know.
bool runBenchmarks(int argc, char** argv, RatioReporter& reporter);

/// runBenchmarks, then prints every one of `ratios`.
bool runAndPrintRatios(int argc, char** argv, const std::vector<Ratio>& ratios);

} // namespace bench_support
