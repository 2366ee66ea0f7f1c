#pragma once

#include "engine/math/vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen, as seen this frame. Positions are in pixels, origin bottom-left.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // movement this frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
