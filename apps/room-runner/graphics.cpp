/*
 * Sets up a window or an offscreen surface, creates a renderer for it and hooks drawing into the
 * app's Render stage. From then on the hook calls Draw, which renders the scene and hands the
 * result to the frame saver, the window or both. The hook keeps a raw pointer to the object and
 * the destructor unhooks it through the app, so the app must outlive the graphics.
 */
#include "apps/room-runner/graphics.h"

#include <cstdio>

#include "engine/app/app.h"
#include "engine/gl/frame_saver.h"
#include "engine/gl/renderer.h"
#include "engine/log/log.h"
#include "engine/render/screen_capture.h"
#include "engine/window/offscreen_surface.h"
#include "engine/window/window.h"

namespace room_runner {

std::unique_ptr<Graphics> Graphics::Open(const Settings& settings, engine::App& app, std::string& error) {
    auto graphics = std::make_unique<Graphics>(Token{});
    graphics->settings_ = settings;
    graphics->app_ = &app;
    if (settings.window) {
        engine::WindowSettings window;
        window.width = settings.windowWidth;
        window.height = settings.windowHeight;
        graphics->window_ = engine::Window::Open(window, error);
        if (!graphics->window_) {
            return nullptr;
        }
        app.GetPlatform().SetScreenSize(graphics->window_->Width(), graphics->window_->Height());
    } else {
        graphics->offscreen_ = engine::OffscreenSurface::Create(error);
        if (!graphics->offscreen_) {
            return nullptr;
        }
    }
    engine::RendererSettings drawing;
    drawing.drawToScreen = graphics->window_ && graphics->window_->TakesDrawingDirectly();
    graphics->renderer_ = engine::Renderer::Create(drawing, error);
    if (!graphics->renderer_) {
        return nullptr;
    }
    if (!settings.captureDir.empty()) {
        graphics->saver_ = std::make_unique<engine::FrameSaver>();
    }
    // Hooked up last, so a failed Open leaves nothing in the app: hook_ is still 0 and the
    // destructor skips RemoveHook.
    graphics->hook_ = app.AddHook(engine::FrameStage::Render, [raw = graphics.get()] { raw->Draw(); });
    return graphics;
}

Graphics::Graphics(Token) {}

Graphics::~Graphics() {
    if (app_ && hook_) {
        app_->RemoveHook(hook_);
    }
    saver_.reset();
    // The renderer's GL objects go while their context is still there.
    renderer_.reset();
}

int Graphics::FinishCaptures() {
    if (!saver_) {
        return 0;
    }
    saver_->Flush();
    return saver_->Failures();
}

void Graphics::Draw() {
    const int frame = app_->GetClock().FrameCount();
    // With captureEvery at 5, frames 5, 10 and 15 are saved. It must not be 0 when a capture
    // folder is set, as it is the divisor here.
    const bool capture = !settings_.captureDir.empty() && frame % settings_.captureEvery == 0;
    // A screenshot key shows the frame it was pressed in, also between saved frames.
    if (!window_ && !capture && !engine::ScreenCapture::HasPending()) {
        return;
    }
    const engine::Platform& platform = app_->GetPlatform();
    renderer_->Render(app_->GetScene(), platform.ScreenWidth(), platform.ScreenHeight());
    if (capture) {
        char name[32];
        // Frame 42 becomes frame-000042.png, so names sort in frame order up to 999999.
        std::snprintf(name, sizeof name, "frame-%06d.png", frame);
        saver_->Save(*renderer_, settings_.captureDir / name);
    }
    if (window_) {
        renderer_->Present(window_->Width(), window_->Height());
        window_->Swap();
    }
}

}  // namespace room_runner
