#pragma once

#include <string_view>
#include <vector>

#include "engine/gl/font.h"
#include "engine/math/rect.h"
#include "engine/render/text_layout.h"

namespace engine::gl {

struct TextQuad {
    Rect area;  // local units, y up
    Rect uv;
};

// Glyph quads of a text block whose top left corner is at (0, 0), so every quad lies below y = 0.
struct TextBlock {
    std::vector<TextQuad> quads;
    std::vector<TextQuad> outlines;  // the glyphs' outlines, drawn under all of `quads`
    Vector2 size;
};

// Lays out `text` (lines broken at '\n') with the atlas's glyphs, `unitsPerPixel` local units for each
// atlas pixel, lines lined up with each other by `alignment`; with an `outlineRing` (in atlas pixels)
// above 0, each glyph's outline too.
TextBlock LayoutText(GlyphAtlas& atlas, std::string_view text, float unitsPerPixel, TextAlignment alignment,
                     float outlineRing = 0.0f);

// Where the block's top left corner goes so that its `anchor` point meets the same point of `target`
// (a zero-sized target is a point).
Vector2 AnchoredCorner(TextAnchor anchor, Vector2 blockSize, const Rect& target);

// The line alignment that goes with an anchor's column.
TextAlignment AlignmentOf(TextAnchor anchor);

}  // namespace engine::gl
