/*
 * Backs the game's window with a GlWindow, asking for SDL's display driver. Open has to create
 * that window before it sets the swap interval, which SDL applies to the current OpenGL context.
 * The result is held in a Surface, through which sizes, context switches and buffer swaps reach
 * SDL.
 */
#include "engine/window/window.h"

#include <SDL2/SDL.h>

#include "engine/window/gl_window.h"
#include "engine/window/window_input.h"

namespace engine {

struct Window::Surface {
    std::unique_ptr<GlWindow> window;
};

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    GlWindowSettings glSettings;
    glSettings.title = settings.title;
    glSettings.width = settings.width;
    glSettings.height = settings.height;
    glSettings.resizable = settings.resizable;
    std::unique_ptr<GlWindow> window = GlWindow::Create(SdlVideo::Driver::Display, glSettings, error);
    if (!window) {
        return nullptr;
    }
    // Adaptive sync where the driver has it, else plain sync; neither is an error.
    if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) {
        SDL_GL_SetSwapInterval(1);
    } else if (!settings.vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    return std::make_unique<Window>(Token{}, std::make_unique<Surface>(Surface{std::move(window)}));
}

Window::Window(Token, std::unique_ptr<Surface> surface) : surface_(std::move(surface)) {}

// Defined here, where Surface is complete, because unique_ptr cannot delete an incomplete type.
Window::~Window() = default;

void Window::MakeCurrent() const {
    surface_->window->MakeCurrent();
}

std::unique_ptr<InputSource> Window::CreateInputSource() const {
    // Hands over the window's id and the shared state rather than the Window itself, so the source
    // holds no pointer to an object that may be destroyed first.
    return std::make_unique<WindowInput>(surface_->window->Id(), state_);
}

int Window::Width() const {
    int width = 0;
    int height = 0;
    surface_->window->DrawableSize(width, height);
    return width;
}

int Window::Height() const {
    int width = 0;
    int height = 0;
    surface_->window->DrawableSize(width, height);
    return height;
}

bool Window::TakesDrawingDirectly() const {
    return false;
}

void Window::Swap() const {
    SDL_GL_SwapWindow(surface_->window->Handle());
}

}  // namespace engine
