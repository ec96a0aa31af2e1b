/*
 * Collects the timings of benchmark runs and prints ratios between their medians. initialize puts
 * the default flags before the user's and starts the library; during the run ReportRuns files real
 * times by benchmark name, and afterwards printRatio looks up two of those names and divides. The
 * reporter must therefore have gone through the run before a ratio is printed.
 */
#include "bench/benchsupport.h"

#include <QByteArray>
#include <QtGlobal>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace benchsupport {

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

RatioReporter::RatioReporter(benchmark::TimeUnit unit)
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular), m_unit(unit)
{
}

void RatioReporter::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        if (run.error_occurred)
            continue;
        const std::string name = run.run_name.function_name;
        // The multipliers are units per second, so from milliseconds to microseconds the factor is
        // 1e6 / 1e3 = 1000, and 2.5 ms is kept as 2500.
        const double toUnit =
            benchmark::GetTimeUnitMultiplier(m_unit) / benchmark::GetTimeUnitMultiplier(run.time_unit);
        const double time = run.GetAdjustedRealTime() * toUnit;
        if (run.run_type == Run::RT_Iteration)
            m_repetitions[name].push_back(time);
        else if (run.aggregate_name == "median")
            m_median[name] = time;
    }
}

double RatioReporter::median(const std::string &name) const
{
    // With a single repetition the library reports no median, so the kept times serve instead.
    if (const auto it = m_median.find(name); it != m_median.end())
        return it->second;
    const auto it = m_repetitions.find(name);
    return it == m_repetitions.end() ? 0.0 : benchsupport::median(it->second);
}

void printRatio(const RatioReporter &reporter, const RatioStyle &style, const char *what, const std::string &over,
                const std::string &under, double target, bool small)
{
    const double a = reporter.median(over);
    const double b = reporter.median(under);
    // Zero stands for a benchmark without times, for example one filtered out, and must not become
    // the divisor.
    if (a <= 0 || b <= 0)
        return;
    const double ratio = a / b;
    const char *unit = benchmark::GetTimeUnitString(reporter.unit());
    std::printf("  %-*s %9.*f %s / %9.*f %s = %.2f", style.labelWidth, what, style.decimals, a, unit, style.decimals,
                b, unit, ratio);
    if (small)
        std::printf(" (%s: no target)\n", style.smallRun);
    else
        std::printf(" (target <= %.1f)%s\n", target, ratio <= target ? "" : "  NOT MET");
}

void useOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool initialize(int argc, char **argv, int repetitions)
{
    // Kept for the program's life, as the command line it stands for.
    static std::string repetitionsFlag;
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static std::vector<char *> args;
    repetitionsFlag = "--benchmark_repetitions=" + std::to_string(repetitions);
    args.assign(argv, argv + argc);
    // The later of two equal flags wins, so the defaults go between the program name and the
    // user's flags.
    args.insert(args.begin() + 1, {repetitionsFlag.data(), interleaving});
    args.push_back(nullptr);
    // The closing null mirrors argv[argc] and is not counted.
    int count = int(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}

} // namespace benchsupport
