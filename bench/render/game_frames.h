#pragma once

#include <memory>
#include <string>

#include "engine/app/app.h"
#include "engine/gl/renderer.h"
#include "engine/window/offscreen_surface.h"

namespace render_bench {

// A headless app of `width` x `height` that keeps nothing on disk.
std::unique_ptr<engine::App> MakeBenchApp(int width, int height);

// The shipped game at a frame in the middle of its first level, played by the built-in player, with a
// renderer that culls to the camera and one that does not.
struct GameFrame {
    static constexpr int kFrame = 900;

    std::unique_ptr<engine::OffscreenSurface> surface;
    std::unique_ptr<engine::Renderer> culling;
    std::unique_ptr<engine::Renderer> drawingAll;
    std::unique_ptr<engine::App> app;
    int width = 0;
    int height = 0;

    // The game after `frames` frames; none, with the reason in `error`, when there is no offscreen
    // context or the game cannot start.
    static std::unique_ptr<GameFrame> Make(int width, int height, std::string& error, int frames = kFrame);
    ~GameFrame();
};

}  // namespace render_bench
