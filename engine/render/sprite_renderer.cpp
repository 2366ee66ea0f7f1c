/*
 * Works out the size of a sprite's rectangle: 200 by 100 pixels at 100 per unit give 2 by 1.
 */
#include "engine/render/sprite_renderer.h"

namespace engine {

Vector2 SpriteRenderer::Size() const {
    if (size.x > 0.0f && size.y > 0.0f) {
        return size;
    }
    // The negated comparison also catches NaN.
    if (!sprite || !(pixelsPerUnit > 0.0f)) {
        return Vector2::Zero();
    }
    return Vector2{static_cast<float>(sprite->Width()), static_cast<float>(sprite->Height())} / pixelsPerUnit;
}

}  // namespace engine
