#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/math/color.h"
#include "engine/render/text_layout.h"
#include "engine/scene/behaviour.h"

namespace engine {

// A text label in the world, drawn in the object's x-y plane and read from the side its forward
// direction points away from (turn it to face along the camera's forward to read it). Lines break at
// '\n'. Disabled, it is not drawn. An outline (a width above 0, in lines) rings every glyph in its own
// colour, so that the label reads on light and dark ground alike.
class TextMesh final : public Behaviour {
public:
    // A line is `characterSize` local units tall at this font size.
    static constexpr int kReferenceFontSize = 10;

    std::string text;
    Color color = Color::White();
    float characterSize = 1.0f;
    // Scales the glyphs with `characterSize`; the renderer also picks the sharpness of its glyphs by it.
    int fontSize = kReferenceFontSize;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    Color outlineColor = Color::Black();
    float outlineWidth = 0.0f;

    // Height of one line in local units.
    float LineHeight() const { return characterSize * static_cast<float>(fontSize) / kReferenceFontSize; }
};

}  // namespace engine
