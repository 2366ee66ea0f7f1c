#pragma once

#include <string>
#include <vector>

namespace bench_support {

// A figure to report after the run: the time of `numerator` divided by the time of `denominator`
// (per iteration, real time), checked against a target.
struct Ratio {
    enum class Goal { AtLeast, AtMost };

    std::string label;      // what the figure means, e.g. "signal library / event bus, 10 handlers"
    std::string numerator;  // benchmark names as Google Benchmark prints them
    std::string denominator;
    Goal goal;
    double target;
    // When named: the denominator is the slower of the two, for work done in two parts that overlap.
    std::string slowerOf = {};
};

// Runs the registered benchmarks as usual, then prints one line per ratio:
//   ratio <label>: <value> (target >= <target>) ok|MISSED
// Returns the process exit code (0 even when a target is missed: figures are reported, not enforced).
int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios);

}  // namespace bench_support
