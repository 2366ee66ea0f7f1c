#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine {

// A line of text in the rectangle. Its glyphs are laid out by the renderer, so it builds no mesh of
// its own; its rectangle still catches the ray cast.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;

    void BuildMesh(UiMesh& /*mesh*/) override {}
};

}  // namespace engine
