#pragma once

// Ratios against a baseline measured in the same run, printed after the
// benchmarks' own table.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Keeps every run's time by name; with repetitions, the median.
class TSummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type == Run::RT_Iteration || median) && !run.error_occurred)
                Seconds[run.run_name.str()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Seconds;
};

struct TRatioUnit {
    const char* Name;
    double PerSecond;
};
constexpr TRatioUnit Milliseconds{"ms", 1e3};
constexpr TRatioUnit Microseconds{"us", 1e6};

// One line: measured / baseline = ratio, and whether it meets the target
// (none when target is 0). Nothing when either was not run.
inline void PrintRatio(const TSummaryReporter& report, const char* what,
                       const std::string& measured, const std::string& baseline, double target,
                       TRatioUnit unit) {
    const auto m = report.Seconds.find(measured);
    const auto b = report.Seconds.find(baseline);
    if (m == report.Seconds.end() || b == report.Seconds.end())
        return;
    const double ratio = m->second / b->second;
    std::printf("%-34s %9.2f %s / %8.2f %s = %6.2fx", what, m->second * unit.PerSecond, unit.Name,
                b->second * unit.PerSecond, unit.Name, ratio);
    if (target > 0)
        std::printf("  (target %.0fx: %s)", target, ratio <= target ? "met" : "MISSED");
    std::printf("\n");
}
