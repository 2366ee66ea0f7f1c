/*
 * Reads the screen size and turns a change between two polls into per-axis factors.
 */
#include "src/util/screen_resize.h"

#include "engine/platform/platform.h"

std::optional<engine::Vector2> ScreenResize::CurrentSize() {
    const engine::Platform* platform = engine::Platform::Current();
    if (!platform) {
        return std::nullopt;
    }
    return engine::Vector2{static_cast<float>(platform->ScreenWidth()),
                           static_cast<float>(platform->ScreenHeight())};
}

std::optional<engine::Vector2> ScreenResize::Stretch(engine::Vector2 screen) {
    std::optional<engine::Vector2> stretch;
    // Nonzero remembered sizes keep the first poll from dividing by zero. Going from 1000 by 500
    // to 500 by 250 gives (0.5, 0.5).
    if (_last.x > 0 && _last.y > 0 && screen != _last) {
        stretch = engine::Vector2{screen.x / _last.x, screen.y / _last.y};
    }
    _last = screen;
    return stretch;
}
