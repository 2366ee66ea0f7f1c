#pragma once

#include <memory>
#include <string>

#include "engine/window/sdl_video.h"

struct SDL_Window;

namespace engine {

struct GlWindowSettings {
    std::string title;
    int width = 1;
    int height = 1;
    bool resizable = false;
    bool hidden = false;
};

// An SDL window with a current OpenGL 3.3 core context whose entry points are loaded for the renderer.
class GlWindow {
    struct Token {
        explicit Token() = default;
    };

public:
    static std::unique_ptr<GlWindow> Create(SdlVideo::Driver driver, const GlWindowSettings& settings,
                                            std::string& error);

    GlWindow(Token, std::shared_ptr<SdlVideo> video, SDL_Window* window, void* context);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* Handle() const { return window_; }
    unsigned Id() const;
    void MakeCurrent() const;
    // The framebuffer's size in pixels (larger than the window's size on high-density screens).
    void DrawableSize(int& width, int& height) const;

private:
    std::shared_ptr<SdlVideo> video_;
    SDL_Window* window_;
    void* context_;
};

}  // namespace engine
