// A whole game simulated headless without rendering, played by the built-in player: how much faster than
// real time (60 frames a second) a level runs, and whether a 100-level run stays flat in memory and in
// its counts of objects, timers and tweens.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "apps/room-runner/autoplay.h"
#include "apps/room-runner/game_session.h"
#include "apps/room-runner/level_report.h"
#include "engine/app/app.h"
#include "engine/log/log.h"
#include "engine/time/virtual_time_source.h"
#include "engine/tween/tween_manager.h"
#include "src/timers/timer_manager.h"

namespace {

constexpr int kLevels = 100;
constexpr double kRealTimeFramesPerSecond = 60.0;
constexpr double kSpeedTarget = 500.0;

// A field of /proc/self/status in kB, e.g. "VmRSS" (now) or "VmHWM" (peak).
long StatusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    long value = 0;
    while (status >> name) {
        if (name == field + ":") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

struct Sample {
    int objects = 0;
    int timers = 0;
    int tweens = 0;
    long rssKb = 0;
    long peakKb = 0;
};

Sample Take(engine::App& app) {
    const auto* timers = VellFramework::TimerManager::VInstance();
    return {app.GetScene().ObjectCount(), timers ? timers->RunningCount() + timers->PendingCount() : 0,
            app.GetTweens().ActiveCount(), StatusKilobytes("VmRSS"), StatusKilobytes("VmHWM")};
}

}  // namespace

int main() {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("room-runner-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    engine::Logger::Instance().SetStderrEnabled(false);

    engine::AppSettings settings;
    settings.platform.dataFolder = data;
    int status = 0;
    {
        engine::App app(settings, std::make_unique<engine::VirtualTimeSource>());
        app.GetClock().SetTargetFrameRate(60);
        app.SetInputSource(std::make_unique<room_runner::Autoplay>());
        if (const auto problem = room_runner::StartGame(app)) {
            std::fprintf(stderr, "bench_game: %s\n", problem->c_str());
            return 1;
        }
        room_runner::LevelReport report{room_runner::LevelReport::Line()};

        using Clock = std::chrono::steady_clock;
        Sample atTen;
        Sample atHundred;
        // A single level takes a few tens of milliseconds: time the first ten for a steady figure.
        constexpr int kTimedLevels = 10;
        long timedFrames = 0;
        double timedSeconds = 0;
        long frames = 0;
        const auto start = Clock::now();
        while (report.Completed() < kLevels && frames < kLevels * 3L * 60 * 60) {
            app.StepFrame();
            report.Observe();
            ++frames;
            if (report.Completed() == kTimedLevels && timedFrames == 0) {
                timedFrames = frames;
                timedSeconds = std::chrono::duration<double>(Clock::now() - start).count();
                atTen = Take(app);
            }
        }
        atHundred = Take(app);
        const double totalSeconds = std::chrono::duration<double>(Clock::now() - start).count();

        if (report.Completed() < kLevels) {
            std::printf("bench_game: only %d of %d levels completed in %ld frames\n", report.Completed(),
                        kLevels, frames);
            status = 1;
        }
        const double levelSpeed = timedFrames / timedSeconds / kRealTimeFramesPerSecond;
        const double runSpeed = frames / totalSeconds / kRealTimeFramesPerSecond;
        std::printf(
            "levels 1-%d: %ld frames (%.1f s of play a level) in %.3f s: %.0fx real time (target >= %.0fx) "
            "%s\n",
            kTimedLevels, timedFrames, timedFrames / kRealTimeFramesPerSecond / kTimedLevels, timedSeconds,
            levelSpeed, kSpeedTarget, levelSpeed >= kSpeedTarget ? "ok" : "MISSED");
        std::printf("%d levels: %ld frames in %.2f s: %.0fx real time\n", report.Completed(), frames,
                    totalSeconds, runSpeed);
        std::printf("%-10s %8s %8s %8s %10s %10s\n", "at level", "objects", "timers", "tweens", "rss kB",
                    "peak kB");
        std::printf("%-10d %8d %8d %8d %10ld %10ld\n", 10, atTen.objects, atTen.timers, atTen.tweens,
                    atTen.rssKb, atTen.peakKb);
        std::printf("%-10d %8d %8d %8d %10ld %10ld\n", kLevels, atHundred.objects, atHundred.timers,
                    atHundred.tweens, atHundred.rssKb, atHundred.peakKb);
        const bool flat = atHundred.objects <= atTen.objects + 5 && atHundred.timers <= atTen.timers + 5 &&
                          atHundred.tweens <= atTen.tweens + 5 && atHundred.peakKb <= atTen.peakKb * 11 / 10;
        std::printf("flat from level 10 to %d (counts within 5, peak memory within 10 %%): %s\n", kLevels,
                    flat ? "ok" : "MISSED");
    }
    std::filesystem::remove_all(data);
    return status;
}
