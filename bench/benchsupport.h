// What the benchmark programs share: the console report that keeps every
// benchmark's real times, the ratios of their medians, and the start of a
// program that runs its benchmarks repeatedly in random order.

#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace benchsupport {

// The middle value (the upper one of an even count); 0 for none.
double median(std::vector<double> values);

// The console report, keeping every benchmark's real times in one unit: per
// repetition, and the median that --benchmark_repetitions adds. Columns on a
// terminal, a table otherwise.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit RatioReporter(benchmark::TimeUnit unit);

    void ReportRuns(const std::vector<Run> &runs) override;

    // The median real time in unit(); 0 when the benchmark did not run.
    double median(const std::string &name) const;

    benchmark::TimeUnit unit() const { return m_unit; }

private:
    benchmark::TimeUnit m_unit;
    std::map<std::string, std::vector<double>> m_repetitions;
    std::map<std::string, double> m_median;
};

// How printRatio lays out its lines.
struct RatioStyle
{
    int labelWidth;       // the width of the ratio's name
    int decimals;         // of the two times
    const char *smallRun; // what a small run is called, "small invoices"
};

// One line: the median of over divided by that of under, against target, or
// without a target for a small run; nothing when either did not run.
void printRatio(const RatioReporter &reporter, const RatioStyle &style, const char *what, const std::string &over,
                const std::string &under, double target, bool small);

// The offscreen platform, unless QT_QPA_PLATFORM names one; before the
// application object is made.
void useOffscreenPlatform();

// Initialises the benchmark library from the command line, after defaults of
// the given number of repetitions in random order: the machine's speed
// drifts, and the ratios compare runs made side by side. Flags given override
// these. False when a flag is not known (and reported).
bool initialize(int argc, char **argv, int repetitions);

} // namespace benchsupport
