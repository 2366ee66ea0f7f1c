#pragma once

#include <memory>
#include <string>

#include "engine/window/gl_window.h"

namespace engine {

// An OpenGL context with no display, for headless pictures: the renderer draws into its own pictures,
// so the surface itself is a hidden 1 x 1 window of SDL's offscreen driver (or, when a display window
// already runs, of that driver). Keep it alive, and its context current, while rendering.
class OffscreenSurface {
    struct Token {
        explicit Token() = default;
    };

public:
    // None, with the reason in `error`, when no context can be had.
    static std::unique_ptr<OffscreenSurface> Create(std::string& error);

    OffscreenSurface(Token, std::unique_ptr<GlWindow> window) : window_(std::move(window)) {}

    void MakeCurrent() const { window_->MakeCurrent(); }

private:
    std::unique_ptr<GlWindow> window_;
};

}  // namespace engine
