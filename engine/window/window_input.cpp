/*
 * Turns queued SDL events into the engine's input events. Poll finds the window by id, handles
 * quit and resize itself, and hands the rest to the mapper with the current sizes. A quit is
 * recorded in the shared Window::State and passed on to the current App, if there is one.
 */
#include "engine/window/window_input.h"

#include <SDL2/SDL.h>

#include "engine/app/app.h"
#include "engine/platform/platform.h"

namespace engine {
namespace {

void RequestQuit(Window::State& state) {
    state.closeRequested = true;
    if (App* app = App::Current()) {
        app->RequestQuit();
    }
}

}  // namespace

void WindowInput::Poll(int /*frame*/, std::vector<InputEvent>& out) {
    SDL_Window* window = SDL_GetWindowFromID(windowId_);
    // With the window gone, `out` stays untouched and the queue is not drained.
    if (!window) {
        return;
    }
    int windowWidth = 0;
    int windowHeight = 0;
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
             event.window.windowID == windowId_)) {
            RequestQuit(*state_);
            continue;
        }
        // Refreshing the sizes inside the loop lets later events of the same drain be mapped with
        // the new ones.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            SDL_GetWindowSize(window, &windowWidth, &windowHeight);
            SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
            if (Platform* platform = Platform::Current()) {
                platform->SetScreenSize(drawableWidth, drawableHeight);
            }
            continue;
        }
        mapper_.Map(event, {static_cast<float>(windowWidth), static_cast<float>(windowHeight)},
                    {static_cast<float>(drawableWidth), static_cast<float>(drawableHeight)}, out);
    }
}

}  // namespace engine
