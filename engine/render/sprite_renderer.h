#pragma once

#include <memory>

#include "engine/assets/sprite.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/scene/behaviour.h"

namespace engine {

// Draws a sprite as a rectangle in the object's x-y plane, centred on its origin and facing -z.
// Disabled, or without a sprite, nothing is drawn.
class SpriteRenderer final : public Behaviour {
public:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();  // multiplies the sprite's pixels
    // The sprite's natural size is its pixels divided by this.
    float pixelsPerUnit = kDefaultPixelsPerUnit;
    // A fixed size in local units, whatever the picture's resolution (e.g. a frame that shows pictures of
    // different sizes); zero in either side means the natural size.
    Vector2 size;
    bool flipX = false;
    bool flipY = false;

    // The rectangle drawn, in local units: the fixed size if set, else the natural size (zero without a
    // sprite).
    Vector2 Size() const;
};

}  // namespace engine
