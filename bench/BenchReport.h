/*
 * Wraps the console reporter so that, after its usual table, each benchmark's time in milliseconds
 * is printed beside its ratio to a named reference benchmark. RunWithRatios initialises the
 * library and runs every benchmark through a RatioReporter, which records times as results arrive;
 * only then does it print the ratios. PrintRatios relies on that order, because the map fills only
 * during ReportRuns.
 */
#pragma once

// Runs the registered benchmarks with the console report, then prints each benchmark's
// time against a reference benchmark's.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace kelvane::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps each benchmark's time per iteration; with repetitions, the median.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median) {
                // The map is keyed by run name, so a later row with the same name replaces an
                // earlier one. The time is converted to milliseconds: for example, 2.5 in
                // microseconds becomes 0.0025.
                ms_[run.run_name.str()] = run.GetAdjustedRealTime() * ToMs(run.time_unit);
            }
        }
    }

    void PrintRatios(const std::string& reference) const {
        auto base = ms_.find(reference);
        // If the reference was filtered out or misnamed, no ratio table is printed at all.
        if (base == ms_.end()) return;
        std::printf("\n%-32s %10s %8s\n", "benchmark", "ms", "ratio");
        for (const auto& [name, ms] : ms_) {
            std::printf("%-32s %10.4f %8.2f\n", name.c_str(), ms, ms / base->second);
        }
    }

private:
    static double ToMs(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond:
                return 1e-6;
            case benchmark::kMicrosecond:
                return 1e-3;
            case benchmark::kMillisecond:
                return 1;
            case benchmark::kSecond:
                return 1e3;
        }
        // Reached only for a unit outside the four handled cases, which is then treated as already
        // in milliseconds.
        return 1;
    }

    std::map<std::string, double> ms_;
};

inline int RunWithRatios(int argc, char** argv, const std::string& reference) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(reference);
    benchmark::Shutdown();
    return 0;
}

}  // namespace kelvane::bench
