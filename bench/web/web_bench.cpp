// The game's page against the native program. The page is measured first, in headless chromium on a
// phone, by tests/web/bench-page.mjs; the native frames are then drawn offscreen at the size of the
// page's canvas, over the same stretch of the built-in player's first level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/render/game_frames.h"
#include "bench/support/child_run.h"
#include "bench/support/paired_run.h"
#include "engine/gl/gl_api.h"

namespace {

// The ten seconds of the level before the moment the render benchmarks draw, in exact 1/60 s frames; the
// page runs on its own clock and measures the frames it ran over the same stretch.
constexpr int kMoment = render_bench::GameFrame::kFrame;
constexpr int kSpan = 600;
constexpr double kLoadTargetSeconds = 2.0;
// The game's uncapped frame against the floor page's (a clear and one full-screen triangle) at the same
// canvas size: what the game's drawing costs over the least any page pays for a frame.
constexpr double kFloorRatioTarget = 8.0;
constexpr double kFloorRatioStretch = 6.0;
constexpr double kWorstFrameTargetMs = 8.0;
constexpr int kFullDensity = 3;  // the phone's device pixels per CSS pixel
constexpr int kPhoneCssWidth = 390;
constexpr int kPhoneCssHeight = 844;
constexpr double kTransferTargetBytes = 4e6;

struct PageFigures {
    std::vector<double> frameMs;
    int width = 0;
    int height = 0;
    double medianIntervalMs = 0;
    std::vector<double> loadMs;
    std::vector<double> workerLoadMs;
    nlohmann::json transferFiles;
    double transferBytes = 0;
    double uncappedFps = 0;
    double floorFps = 0;
    // The canvas of the uncapped run, at which both its figures were taken: the draw scale may lower it
    // there, as in any run whose frames are slow.
    int uncappedWidth = 0;
    int uncappedHeight = 0;
    double drawScale = 0;
    double worstMs = 0;
    int worstFrame = 0;
    int levelReached = 0;
};

std::optional<PageFigures> page;
std::string pageProblem;

std::optional<PageFigures> MeasurePage(std::string& problem) {
    const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                      ("room-runner-web-bench-" + std::to_string(::getpid()) + ".json");
    const bench_support::ChildRun run =
        bench_support::RunChild({"node", ROOM_RUNNER_SOURCE_DIR "/tests/web/bench-page.mjs", "--out",
                                 out.string(), "--moment", std::to_string(kMoment)});
    if (run.status != 0) {
        problem = "tests/web/bench-page.mjs ended with status " + std::to_string(run.status) +
                  " (is the page built by 'make web' and tests/web set up by scripts/web-test-tools?)";
        return std::nullopt;
    }
    nlohmann::json figures;
    try {
        figures = nlohmann::json::parse(std::ifstream(out));
    } catch (const nlohmann::json::exception& error) {
        problem = std::string("the page's figures could not be read: ") + error.what();
        return std::nullopt;
    }
    std::filesystem::remove(out);
    PageFigures measured;
    measured.frameMs = figures.at("frameMs").get<std::vector<double>>();
    measured.width = figures.at("canvas").at("width");
    measured.height = figures.at("canvas").at("height");
    measured.medianIntervalMs = figures.at("medianIntervalMs");
    measured.loadMs = figures.at("loadToFirstFrameMs").get<std::vector<double>>();
    measured.workerLoadMs = figures.at("workerLoadToFirstFrameMs").get<std::vector<double>>();
    measured.transferFiles = figures.at("transfer").at("files");
    measured.transferBytes = figures.at("transfer").at("total");
    const nlohmann::json& uncapped = figures.at("uncapped");
    measured.uncappedFps = uncapped.at("fps");
    measured.floorFps = uncapped.at("floorFps");
    measured.drawScale = uncapped.at("drawScale");
    measured.uncappedWidth = uncapped.at("canvas").at("width");
    measured.uncappedHeight = uncapped.at("canvas").at("height");
    const nlohmann::json& worst = figures.at("worst");
    measured.worstMs = worst.at("ms");
    measured.worstFrame = worst.at("frame");
    measured.levelReached = worst.at("levelReached");
    return measured;
}

// The median of `loadMs` against the target, and each of them.
void PrintLoads(const char* what, std::vector<double> loadMs) {
    std::string each;
    for (const double ms : loadMs) {
        each += (each.empty() ? "" : ", ") + std::to_string(static_cast<int>(ms)) + " ms";
    }
    std::sort(loadMs.begin(), loadMs.end());
    const double load = loadMs.empty() ? 0 : loadMs[loadMs.size() / 2] / 1000;
    std::printf("%s: %.2f s, median of %s (target < %.2f s) %s\n", what, load, each.c_str(),
                kLoadTargetSeconds, !loadMs.empty() && load < kLoadTargetSeconds ? "ok" : "MISSED");
}

void PrintPageFigures() {
    if (!page) {
        std::printf("page: not measured (%s)\n", pageProblem.c_str());
        return;
    }
    std::printf(
        "page canvas %dx%d: %zu frames over %.0f s to %.0f s of the level, one every %.1f ms (median)\n",
        page->width, page->height, page->frameMs.size(), (kMoment - kSpan) / 60.0, kMoment / 60.0,
        page->medianIntervalMs);

    const bool full =
        page->width == kPhoneCssWidth * kFullDensity && page->height == kPhoneCssHeight * kFullDensity;
    std::printf(
        "page canvas at the phone's full density (%dx%d for %dx%d CSS pixels at %d), at the display's "
        "pace: %dx%d %s\n",
        kPhoneCssWidth * kFullDensity, kPhoneCssHeight * kFullDensity, kPhoneCssWidth, kPhoneCssHeight,
        kFullDensity, page->width, page->height, full ? "ok" : "MISSED");
    const double floorRatio = page->uncappedFps > 0 ? page->floorFps / page->uncappedFps : 0;
    const bool uncappedFull = page->uncappedWidth == kPhoneCssWidth * kFullDensity &&
                              page->uncappedHeight == kPhoneCssHeight * kFullDensity;
    std::printf(
        "page uncapped (no vsync, no frame rate limit), the same stretch of level 1, canvas %dx%d at its end "
        "(draw scale %.2f%s): %.0f fps; the floor page (a clear and one full-screen triangle) at that size: "
        "%.0f fps\n",
        page->uncappedWidth, page->uncappedHeight, page->drawScale,
        uncappedFull ? ", the phone's full density" : ", below the phone's full density", page->uncappedFps,
        page->floorFps);
    std::printf(
        "ratio game frame / floor frame, uncapped, both at %dx%d: %.2f (target <= %.1f at the phone's full "
        "density, stretch <= %.1f%s) %s\n",
        page->uncappedWidth, page->uncappedHeight, floorRatio, kFloorRatioTarget, kFloorRatioStretch,
        floorRatio <= kFloorRatioStretch ? ", met" : "",
        uncappedFull && floorRatio > 0 && floorRatio <= kFloorRatioTarget ? "ok" : "MISSED");
    const bool threeLevels = page->levelReached > 3;
    std::printf(
        "page worst frame of the game's work (step + draw, as frameMs() times it), three levels played by "
        "the "
        "built-in player at the display's pace, start-up's two frames aside: %.1f ms at frame %d%s (target "
        "<= "
        "%.0f ms) %s\n",
        page->worstMs, page->worstFrame, threeLevels ? "" : ", but three levels were not completed",
        kWorstFrameTargetMs, threeLevels && page->worstMs <= kWorstFrameTargetMs ? "ok" : "MISSED");

    PrintLoads("page load to first frame, served locally", page->loadMs);
    PrintLoads("page load to first frame, served by its worker's cache", page->workerLoadMs);

    std::string files;
    for (const auto& [name, bytes] : page->transferFiles.items()) {
        char size[32];
        std::snprintf(size, sizeof size, " %.2f MB", bytes.get<double>() / 1e6);
        files += (files.empty() ? "" : ", ") + name + size;
    }
    std::printf(
        "page transfer, gzipped where served so (pictures as they are): %.2f MB (%s) (target < %.2f MB) %s\n",
        page->transferBytes / 1e6, files.c_str(), kTransferTargetBytes / 1e6,
        page->transferBytes > 0 && page->transferBytes < kTransferTargetBytes ? "ok" : "MISSED");
}

// The page's own figure of each of its frames: its step and draw, timed in the page around both.
void PageFrame(benchmark::State& state) {
    if (!page || page->frameMs.empty()) {
        state.SkipWithError("the page was not measured");
        return;
    }
    std::size_t frame = 0;
    for (auto _ : state) {
        state.SetIterationTime(page->frameMs[frame++ % page->frameMs.size()] / 1000);
    }
}

// The same frames natively: a step and a draw, timed as the page times them. The GPU's share is waited
// for after the figure is taken, as the page leaves it to the browser's GPU process.
void NativeFrame(benchmark::State& state) {
    // Without the page's canvas, the size the page promises for a 390 x 844 phone.
    const int width = page ? page->width : 591;
    const int height = page ? page->height : 1280;
    std::string error;
    const auto stage = render_bench::GameFrame::Make(width, height, error, kMoment - kSpan);
    if (!stage) {
        state.SkipWithError(("no game frame: " + error).c_str());
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        stage->app->StepFrame();
        stage->culling->Render(stage->app->GetScene(), width, height);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        engine::gl::Finish();
    }
}

BENCHMARK(PageFrame)->Iterations(kSpan)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(NativeFrame)->Iterations(kSpan)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    using bench_support::Ratio;
    page = MeasurePage(pageProblem);
    PrintPageFigures();
    return bench_support::RunWithRatios(
        argc, argv,
        {{"page / native frame, the same level moment at the page's canvas size",
          "PageFrame/iterations:600/manual_time", "NativeFrame/iterations:600/manual_time",
          Ratio::Goal::AtMost, 2.0}});
}
