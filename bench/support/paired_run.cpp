/*
 * Runs the registered benchmarks through a reporter that prints as usual while it notes a real
 * time per benchmark name, then divides those times and prints each quotient beside its target.
 * ReportRuns fills the map during the run, so RunWithRatios reads it only afterwards. The names in
 * a Ratio must equal the recorded keys exactly.
 */
#include "bench/support/paired_run.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include <unistd.h>

namespace bench_support {
namespace {

// Keeps the per-iteration real time of every run while the console shows them as usual.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that logs and pipes read cleanly.
    RecordingReporter() : ConsoleReporter(::isatty(::fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            if (run.run_type == Run::RT_Iteration) {
                // Repetitions share a name, so a later one overwrites the earlier until the median
                // replaces them.
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                // With --benchmark_repetitions the figure is the median of the repetitions, which are
                // reported before it.
                times_[run.run_name.str()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    const std::map<std::string, double>& Times() const { return times_; }

private:
    // Times are in each benchmark's own unit, so the two sides of a ratio must use the same one.
    std::map<std::string, double> times_;
};

}  // namespace

int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    // Removes the flags it knows and lowers argc; whatever is left besides the program name is
    // reported as unrecognised.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& times = reporter.Times();
    for (const Ratio& ratio : ratios) {
        const auto top = times.find(ratio.numerator);
        const auto bottom = times.find(ratio.denominator);
        // Without a second part this is the denominator again, so the maximum below changes
        // nothing.
        const auto other = ratio.slowerOf.empty() ? bottom : times.find(ratio.slowerOf);
        if (top == times.end() || bottom == times.end() || other == times.end() || bottom->second <= 0) {
            std::printf("ratio %s: not measured\n", ratio.label.c_str());
            continue;
        }
        // With 12 over parts of 10 and 8 the value is 12 / 10 = 1.2.
        const double value = top->second / std::max(bottom->second, other->second);
        const bool met = ratio.goal == Ratio::Goal::AtLeast ? value >= ratio.target : value <= ratio.target;
        std::printf("ratio %s: %.2f (target %s %.2f) %s\n", ratio.label.c_str(), value,
                    ratio.goal == Ratio::Goal::AtLeast ? ">=" : "<=", ratio.target, met ? "ok" : "MISSED");
    }
    return 0;
}

}  // namespace bench_support
