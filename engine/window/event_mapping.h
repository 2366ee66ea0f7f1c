#pragma once

#include <SDL2/SDL_events.h>

#include <optional>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/input/key.h"
#include "engine/math/vector2.h"
#include "engine/window/finger_ids.h"

namespace engine {

std::optional<Key> KeyFromSdl(SDL_Keycode code);

// Turns SDL's pointer, touch and key events into input events in pixels with the origin at the bottom
// left. Mouse positions come in window units and are scaled to the drawable's pixels; touches come as
// fractions of the window. Fingers get the smallest free ids from 0 for as long as they touch.
class EventMapper {
public:
    // Appends what `event` means to `out`; events of other kinds add nothing.
    void Map(const SDL_Event& event, Vector2 windowSize, Vector2 drawableSize, std::vector<InputEvent>& out);

private:
    FingerIds fingers_;
};

}  // namespace engine
