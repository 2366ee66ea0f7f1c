/*
 * Maps one SDL event at a time to at most one input event appended to the caller's list. The
 * helpers above the mapper translate button numbers, positions and key codes; an empty optional
 * from the button or key helper means the event is dropped. Mouse and touch positions take
 * different routes to the same bottom-left pixel space. The only state kept between calls is the
 * finger table, so one mapper has to see a touch from its first event to its last.
 */
#include "engine/window/event_mapping.h"

#include <SDL2/SDL_touch.h>

namespace engine {
namespace {

std::optional<int> ButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return std::nullopt;
    }
}

// Scales window units to drawable pixels, then flips y so that row 0 is at the bottom. With an 800
// x 600 window and a 1600 x 1200 drawable, (10, 599) becomes (20, 1200 - 1 - 1198 = 1). A window
// side of zero leaves that axis unscaled rather than dividing by zero.
Vector2 MousePixel(int x, int y, Vector2 windowSize, Vector2 drawableSize) {
    const float sx = windowSize.x > 0 ? drawableSize.x / windowSize.x : 1.0f;
    const float sy = windowSize.y > 0 ? drawableSize.y / windowSize.y : 1.0f;
    return {static_cast<float>(x) * sx, drawableSize.y - 1.0f - static_cast<float>(y) * sy};
}

// SDL gives touches as fractions with 0 at the top, so no window size is needed: y 0.25 on a
// 1200-pixel drawable becomes 900.
Vector2 TouchPixel(float x, float y, Vector2 drawableSize) {
    return {x * drawableSize.x, (1.0f - y) * drawableSize.y};
}

}  // namespace

std::optional<Key> KeyFromSdl(SDL_Keycode code) {
    // SDL's letter codes are consecutive, so the offset carries over as long as Key lists its
    // letters in order too: SDLK_c is Key::A + 2.
    if (code >= SDLK_a && code <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    }
    switch (code) {
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
            return Key::Escape;
        default:
            return std::nullopt;
    }
}

void EventMapper::Map(const SDL_Event& event, Vector2 windowSize, Vector2 drawableSize,
                      std::vector<InputEvent>& out) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const std::optional<int> button = ButtonFromSdl(event.button.button);
            // A mouse event that SDL made from a touch is dropped, since the touch's own finger
            // event already reports it.
            if (!button || event.button.which == SDL_TOUCH_MOUSEID) {
                return;
            }
            const Vector2 at = MousePixel(event.button.x, event.button.y, windowSize, drawableSize);
            out.push_back(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown(*button, at)
                                                            : InputEvent::PointerUp(*button, at));
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                out.push_back(InputEvent::PointerMove(
                    MousePixel(event.motion.x, event.motion.y, windowSize, drawableSize)));
            }
            return;
        case SDL_FINGERDOWN:
            out.push_back(InputEvent::TouchDown(fingers_.For(event.tfinger.fingerId),
                                                TouchPixel(event.tfinger.x, event.tfinger.y, drawableSize)));
            return;
        case SDL_FINGERMOTION:
            out.push_back(InputEvent::TouchMove(fingers_.For(event.tfinger.fingerId),
                                                TouchPixel(event.tfinger.x, event.tfinger.y, drawableSize)));
            return;
        case SDL_FINGERUP: {
            out.push_back(InputEvent::TouchUp(fingers_.For(event.tfinger.fingerId)));
            // Released only after the up event has taken its id; the next new finger may then
            // reuse it.
            fingers_.Release(event.tfinger.fingerId);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const std::optional<Key> key = KeyFromSdl(event.key.keysym.sym);
            // Auto-repeat is dropped, so a held key yields a single KeyDown.
            if (!key || event.key.repeat != 0) {
                return;
            }
            out.push_back(event.type == SDL_KEYDOWN ? InputEvent::KeyDown(*key) : InputEvent::KeyUp(*key));
            return;
        }
        default:
            return;
    }
}

}  // namespace engine
