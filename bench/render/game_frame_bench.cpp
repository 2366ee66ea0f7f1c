// Frames of the shipped game: culled to the camera against drawn whole, and captured against drawn
// without saving and against compressed alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/render/game_frames.h"
#include "engine/assets/png.h"
#include "engine/gl/frame_saver.h"
#include "engine/gl/gl_api.h"

namespace render_bench {
namespace {

constexpr int kLevelWidth = 540;
constexpr int kLevelHeight = 960;
constexpr int kCaptureWidth = 1080;
constexpr int kCaptureHeight = 1920;

std::unique_ptr<GameFrame> StageOrSkip(benchmark::State& state, int width, int height) {
    std::string error;
    std::unique_ptr<GameFrame> stage = GameFrame::Make(width, height, error);
    if (!stage) {
        state.SkipWithError(("no game frame: " + error).c_str());
    }
    return stage;
}

// One rendered frame, waited for to the end so that the GPU's share is counted too.
void DrawLevelFrame(benchmark::State& state, bool cull) {
    const std::unique_ptr<GameFrame> stage = StageOrSkip(state, kLevelWidth, kLevelHeight);
    if (!stage) {
        return;
    }
    engine::Renderer& renderer = cull ? *stage->culling : *stage->drawingAll;
    for (auto _ : state) {
        renderer.Render(stage->app->GetScene(), stage->width, stage->height);
        engine::gl::Finish();
    }
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.counters["triangles"] = renderer.Stats().triangles;
}

void LevelFrameCulled(benchmark::State& state) {
    DrawLevelFrame(state, true);
}
void LevelFrameNothingCulled(benchmark::State& state) {
    DrawLevelFrame(state, false);
}

// The same 1080 x 1920 frame drawn again and again, saved each time as the game saves its captures or
// only read back. The saver's writer runs beside the drawing; with at most one frame waiting, a writer
// slower than the drawing holds the loop back, so the loop's pace is that of capturing every frame.
void DrawCaptureFrame(benchmark::State& state, bool save) {
    const std::unique_ptr<GameFrame> stage = StageOrSkip(state, kCaptureWidth, kCaptureHeight);
    if (!stage) {
        return;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("room-runner-capture-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        engine::FrameSaver saver;
        int frame = 0;
        std::vector<std::uint8_t> rows;
        for (auto _ : state) {
            stage->culling->Render(stage->app->GetScene(), stage->width, stage->height);
            if (save) {
                // A few names in turn, so that the files stay few.
                saver.Save(*stage->culling, folder / ("frame-" + std::to_string(frame++ % 4) + ".png"));
            } else {
                // The frame thread's share of a capture: the drawing, waited for by reading it back.
                stage->culling->ReadRowsBottomUp(rows);
            }
        }
        saver.Flush();
    }
    std::filesystem::remove_all(folder);
}

// Compressing one 1080 x 1920 game frame as the saver does, alone: the part of a capture that runs on the
// saver's thread.
void CompressedFrame(benchmark::State& state) {
    const std::unique_ptr<GameFrame> stage = StageOrSkip(state, kCaptureWidth, kCaptureHeight);
    if (!stage) {
        return;
    }
    stage->culling->Render(stage->app->GetScene(), stage->width, stage->height);
    std::vector<std::uint8_t> rows;
    stage->culling->ReadRowsBottomUp(rows);
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("room-runner-compress-bench-" + std::to_string(::getpid()) + ".png");
    for (auto _ : state) {
        std::string error;
        if (!engine::WritePng(file, stage->width, stage->height, rows, error,
                              {.fast = true, .bottomUp = true})) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    std::filesystem::remove(file);
}

void CapturedFrame(benchmark::State& state) {
    DrawCaptureFrame(state, true);
}
void DrawnFrame(benchmark::State& state) {
    DrawCaptureFrame(state, false);
}

BENCHMARK(LevelFrameCulled)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LevelFrameNothingCulled)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CapturedFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CompressedFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DrawnFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace render_bench
