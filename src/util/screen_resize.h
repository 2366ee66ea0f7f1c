#pragma once

#include <optional>

#include "engine/math/vector2.h"

// Follows the screen's size from poll to poll, so that a point kept in the screen's pixels (where a
// held pointer went down) can move to the same place of a screen that changed size under it (a page
// lowering its drawing size, a window resized).
class ScreenResize {
public:
    // The screen's size now, from the current platform; none without one.
    static std::optional<engine::Vector2> CurrentSize();

    // How much a point in the pixels of the size last seen stretches on each axis to fit `screen`, when
    // that differs from it (none the first time and while the size stays); remembers `screen`.
    std::optional<engine::Vector2> Stretch(engine::Vector2 screen);

private:
    engine::Vector2 _last;  // (0, 0) before the first poll
};
