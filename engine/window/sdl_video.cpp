#include "engine/window/sdl_video.h"

#include <SDL2/SDL.h>

namespace engine {

std::shared_ptr<SdlVideo> SdlVideo::Acquire(Driver driver, std::string& error) {
    static std::weak_ptr<SdlVideo> running;
    if (std::shared_ptr<SdlVideo> video = running.lock()) {
        return video;
    }
    if (driver == Driver::Offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // Touches arrive as touches and the mouse as the mouse: no made-up events of the other kind.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    auto video = std::make_shared<SdlVideo>(Token{});
    running = video;
    return video;
}

SdlVideo::~SdlVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

}  // namespace engine
