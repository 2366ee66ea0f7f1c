// The shipped game's stage for frame benchmarks: a headless app played by the built-in player.
#include "bench/render/game_frames.h"

#include <filesystem>

#include "apps/room-runner/autoplay.h"
#include "apps/room-runner/game_session.h"
#include "engine/log/log.h"
#include "engine/time/virtual_time_source.h"
#include "src/core/mono_singleton.h"

namespace render_bench {

// Preferences stay in memory and time comes from a virtual source, which the app owns from here
// on.
std::unique_ptr<engine::App> MakeBenchApp(int width, int height) {
    engine::AppSettings settings;
    settings.platform.dataFolder = std::filesystem::temp_directory_path() / "room-runner-render-bench";
    settings.platform.screenWidth = width;
    settings.platform.screenHeight = height;
    settings.preferences = engine::PreferenceStorage::Memory;
    settings.analytics = engine::AnalyticsBackend::Recording;
    return std::make_unique<engine::App>(settings, std::make_unique<engine::VirtualTimeSource>());
}

// Steps run in a fixed order: the surface brings the GL context that both renderers need, and the
// app comes last. Any early return destroys the half-built stage through the destructor, where
// resetting a null pointer does nothing.
std::unique_ptr<GameFrame> GameFrame::Make(int width, int height, std::string& error, int frames) {
    auto stage = std::make_unique<GameFrame>();
    stage->width = width;
    stage->height = height;
    stage->surface = engine::OffscreenSurface::Create(error);
    if (!stage->surface) {
        return nullptr;
    }
    stage->culling = engine::Renderer::Create({}, error);
    engine::RendererSettings drawAll;
    drawAll.cullToView = false;
    stage->drawingAll = engine::Renderer::Create(drawAll, error);
    if (!stage->culling || !stage->drawingAll) {
        return nullptr;
    }
    engine::Logger::Instance().SetStderrEnabled(false);
    // Singletons outlive an app, so they are cleared before the new one is built; otherwise state
    // from an earlier stage would carry over.
    VellFramework::MonoSingletonRegistry::ResetAll();
    stage->app = MakeBenchApp(width, height);
    stage->app->GetClock().SetTargetFrameRate(60);
    stage->app->SetInputSource(std::make_unique<room_runner::Autoplay>());
    // A value here is the reason the game did not start; an empty result means it runs.
    if (const auto problem = room_runner::StartGame(*stage->app)) {
        error = *problem;
        return nullptr;
    }
    // At 60 frames a second the default 900 frames come to 15 seconds of play.
    stage->app->RunFrames(frames);
    return stage;
}

GameFrame::~GameFrame() {
    // The scene goes first; the renderers' GL objects go while their context is still there.
    app.reset();
    culling.reset();
    drawingAll.reset();
}

}  // namespace render_bench
