// `room-runner --report` over 200 seeds x 12 levels with one process per processor, against the same
// report played one session after another, alone and with --baseline (the same seeds played with a second
// assets folder: twice the sessions); and the size of the page. Usage: bench_report [SEEDS]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

constexpr int kLevels = 12;
// The target grows with the machine: 8 processors ask for a speed-up of at least 6.4.
constexpr double kSpeedUpPerProcessor = 0.8;
// 1048576 bytes, printed as 1024 KB; a page of exactly this size already misses.
constexpr std::uintmax_t kMostPageBytes = 1 << 20;

// Seconds the report took, or a negative number when it failed.
double TimeReport(const std::filesystem::path& page, int seeds, unsigned jobs, bool baseline) {
    // The macros must be string literals, as the assets path is joined to the flag at compile
    // time. With 200 seeds the range reads \"1-200\".
    const std::string command = std::string(ROOM_RUNNER_BINARY) + " --report " + page.string() +
                                " --autoplay --levels " + std::to_string(kLevels) + " --seeds 1-" +
                                std::to_string(seeds) + " --jobs " + std::to_string(jobs) +
                                (baseline ? " --baseline " ROOM_RUNNER_ASSETS : "") + " > /dev/null";
    // A steady clock cannot jump when the system time is set; the figure includes starting the
    // shell and the program.
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return status == 0 ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::atoi(argv[1]) : 200;
    // atoi gives 0 for text without a leading number, so such input ends here too, with exit code
    // 2.
    if (seeds < 1) {
        std::fprintf(stderr, "bench_report: SEEDS must be a whole number from 1\n");
        return 2;
    }
    // hardware_concurrency may return 0 when the count is unknown; one processor is then assumed.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // The process id keeps runs going on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bench-report-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const double target = kSpeedUpPerProcessor * cores;
    int status = 0;
    for (const bool baseline : {false, true}) {
        const char* name = baseline ? "with --baseline" : "alone";
        const double parallel = TimeReport(folder / "parallel.html", seeds, cores, baseline);
        const double sequential = TimeReport(folder / "sequential.html", seeds, 1, baseline);
        // A failure of either run drops both figures, since the ratio needs the two, but the loop
        // goes on and the exit code stays 1.
        if (parallel < 0 || sequential < 0) {
            std::printf("bench_report: a report %s failed\n", name);
            status = 1;
            continue;
        }
        const std::uintmax_t bytes = std::filesystem::file_size(folder / "parallel.html");
        // 60 s one after another against 10 s in parallel give 6.0, which misses the 6.4 of 8
        // processors.
        const double ratio = sequential / parallel;
        const int sessions = (baseline ? 4 : 2) * seeds;
        std::printf(
            "%s, %d seeds x %d levels (%d sessions): %.1f s with %u processes, %.1f s one after another\n",
            name, seeds, kLevels, sessions, parallel, cores, sequential);
        std::printf(
            "%s, ratio one after another / %u processes: %.2f (target >= %.2f, 0.8 x processors) %s\n", name,
            cores, ratio, target, ratio >= target ? "ok" : "MISSED");
        std::printf("%s, page: %.0f KB (target < %.0f KB) %s\n", name, bytes / 1024.0,
                    kMostPageBytes / 1024.0, bytes < kMostPageBytes ? "ok" : "MISSED");
    }
    // Both pages are removed once measured. A missed target leaves the status at 0; only a failed
    // report sets 1.
    std::filesystem::remove_all(folder);
    return status;
}
