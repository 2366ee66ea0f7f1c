// Peak memory of the game capturing every 100th frame at 1080 x 1920, headless and played by the built-in
// player: a 3000-frame run against a 300-frame one (the program itself, run three times each; medians).
// Captures must not make memory grow with the length of the run.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/child_run.h"

namespace {

constexpr int kRuns = 3;
constexpr double kPeakTargetMiB = 120.0;
constexpr double kGrowthTarget = 1.2;

struct Measured {
    double peakMiB = 0;  // median
    bool ok = true;      // every run exited normally and wrote its captures
};

Measured Measure(int frames, const std::filesystem::path& folder) {
    std::vector<double> peaks;
    Measured measured;
    for (int run = 0; run < kRuns; ++run) {
        const std::filesystem::path captures = folder / ("captures-" + std::to_string(frames));
        std::filesystem::remove_all(captures);
        std::filesystem::remove_all(folder / "data");
        const bench_support::ChildRun child = bench_support::RunChild(
            {ROOM_RUNNER_PATH, "--headless", "--autoplay", "--screen", "1080x1920", "--frames",
             std::to_string(frames), "--capture-every", "100", "--capture-dir", captures.string(),
             "--data-dir", (folder / "data").string()},
            true);
        const auto files = std::distance(std::filesystem::directory_iterator(captures),
                                         std::filesystem::directory_iterator());
        if (child.status != 0 || files < frames / 100 - 1) {
            std::printf("%d frames: run %d exited with %d after writing %ld captures\n", frames, run + 1,
                        child.status, static_cast<long>(files));
            measured.ok = false;
        }
        peaks.push_back(static_cast<double>(child.peakKiB) / 1024);
    }
    std::sort(peaks.begin(), peaks.end());
    measured.peakMiB = peaks[peaks.size() / 2];
    std::printf("%d frames, a capture every 100: peak RSS %.1f MiB (runs %.1f / %.1f / %.1f)\n", frames,
                measured.peakMiB, peaks[0], peaks[1], peaks[2]);
    return measured;
}

}  // namespace

int main() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bench-capture-memory-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const Measured longRun = Measure(3000, folder);
    const Measured shortRun = Measure(300, folder);
    std::filesystem::remove_all(folder);

    const double growth = shortRun.peakMiB > 0 ? longRun.peakMiB / shortRun.peakMiB : 0;
    std::printf("peak memory of the 3000-frame run: %.1f MiB (target < %.0f) %s\n", longRun.peakMiB,
                kPeakTargetMiB, longRun.peakMiB < kPeakTargetMiB ? "ok" : "MISSED");
    std::printf(
        "ratio peak memory, 3000 / 300 frames captured every 100th at 1080x1920: %.2f (target <= %.2f) %s\n",
        growth, kGrowthTarget, growth <= kGrowthTarget ? "ok" : "MISSED");
    return longRun.ok && shortRun.ok ? 0 : 1;
}
