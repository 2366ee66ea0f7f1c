#pragma once

#include <string>
#include <vector>

namespace bench_support {

// How a program run to its end went: wall time, peak resident memory and exit status.
struct ChildRun {
    double seconds = 0;
    long peakKiB = 0;
    int status = -1;  // -1 when it did not exit normally
};

// Runs `arguments` (the program first, looked up on PATH) and waits for it; `quiet` sends its standard
// output nowhere.
ChildRun RunChild(std::vector<std::string> arguments, bool quiet = false);

}  // namespace bench_support
