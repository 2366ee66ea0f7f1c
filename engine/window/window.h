#pragma once

#include <memory>
#include <string>

#include "engine/input/input_source.h"

namespace engine {

struct WindowSettings {
    std::string title = "Room Runner";
    int width = 540;  // portrait, phone-shaped
    int height = 960;
    bool resizable = true;
    // Wait for the display's refresh on Swap; the app's own pacing caps the rate to its target as well.
    bool vsync = true;
};

// The game's window on a display, with a current OpenGL context for the renderer. Its input source
// turns mouse, touch and key events into the app's input, follows resizes into the platform's screen
// size, and asks the app to quit when the window is closed. Natively an SDL window; in the browser the
// page's canvas with a WebGL2 context (never closed; the settings' size is the page's to choose).
class Window {
    struct Token {
        explicit Token() = default;
    };
    // What the window draws on: the platform's own.
    struct Surface;

public:
    struct State {
        bool closeRequested = false;
    };

    // None, with the reason in `error`, when there is no display or no context.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);

    Window(Token, std::unique_ptr<Surface> surface);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // For App::SetInputSource. It keeps working (adding nothing) once the window is gone.
    std::unique_ptr<InputSource> CreateInputSource() const;

    bool CloseRequested() const { return state_->closeRequested; }
    // The framebuffer's size in pixels.
    int Width() const;
    int Height() const;
    void Swap() const;
    void MakeCurrent() const;
    // Whether the renderer draws straight into the window's framebuffer (which then has a depth buffer)
    // rather than into a picture of its own copied in at Swap: true for the page's canvas, which shows
    // what was drawn into it, so that no frame pays for a copy of every pixel.
    bool TakesDrawingDirectly() const;

private:
    std::unique_ptr<Surface> surface_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
