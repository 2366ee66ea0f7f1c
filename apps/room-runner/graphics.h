#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class App;
class FrameSaver;
class OffscreenSurface;
class Renderer;
class Window;
}  // namespace engine

namespace room_runner {

// What the game draws into: a window on the display, or (headless, only when frames are to be
// captured) an offscreen surface. Draws every frame into the window, and into the capture folder every
// `captureEvery` frames as frame-NNNNNN.png (compressed on a thread of their own, written by the time
// the graphics are closed).
class Graphics {
    struct Token {
        explicit Token() = default;
    };

public:
    struct Settings {
        bool window = false;
        int windowWidth = 540;
        int windowHeight = 960;
        std::filesystem::path captureDir;  // empty: no captures; else an existing, writable folder
        int captureEvery = 1;
    };

    // None, with the reason in `error`, when no window or context can be had.
    static std::unique_ptr<Graphics> Open(const Settings& settings, engine::App& app, std::string& error);
    explicit Graphics(Token);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // The window, when there is one (for its input source).
    engine::Window* GetWindow() const { return window_.get(); }
    // Waits for the frames still being written, so that their failures are logged now, and gives how many
    // frames could not be saved.
    int FinishCaptures();

private:
    void Draw();

    Settings settings_;
    engine::App* app_ = nullptr;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::OffscreenSurface> offscreen_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<engine::FrameSaver> saver_;
    int hook_ = 0;
};

}  // namespace room_runner
