/*
 * Builds a window in steps that depend on each other: video subsystem, context attributes, window,
 * context, then the GL entry points. A failing step puts its reason in the error string and
 * returns null, with whatever was already made released. The finished object owns the window and
 * context and shares the video subsystem.
 */
#include "engine/window/gl_window.h"

#include <SDL2/SDL.h>

#include "engine/gl/gl_api.h"

namespace engine {

std::unique_ptr<GlWindow> GlWindow::Create(SdlVideo::Driver driver, const GlWindowSettings& settings,
                                           std::string& error) {
    std::shared_ptr<SdlVideo> video = SdlVideo::Acquire(driver, error);
    if (!video) {
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.resizable ? SDL_WINDOW_RESIZABLE : 0;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (!window) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // From here the object owns the window and context, so the return below frees them through its
    // destructor. Creating the context also made it current, as loading the entry points requires.
    auto made = std::make_unique<GlWindow>(Token{}, std::move(video), window, context);
    const char* missing = nullptr;
    if (!gl::Load(&SDL_GL_GetProcAddress, missing)) {
        error = std::string("the OpenGL driver lacks ") + missing;
        return nullptr;
    }
    return made;
}

GlWindow::GlWindow(Token, std::shared_ptr<SdlVideo> video, SDL_Window* window, void* context)
    : video_(std::move(video)), window_(window), context_(context) {}

// The context goes before its window, and both before video_, which is released only after this
// body has run and may shut SDL down.
GlWindow::~GlWindow() {
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
}

unsigned GlWindow::Id() const {
    return SDL_GetWindowID(window_);
}

void GlWindow::MakeCurrent() const {
    SDL_GL_MakeCurrent(window_, context_);
}

void GlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

}  // namespace engine
