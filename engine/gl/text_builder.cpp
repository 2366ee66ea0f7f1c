/*
 * Turns a string into glyph quads in a y-up local space and works out where the finished block
 * goes. LayoutText moves a pen in atlas pixels, scales each quad to local units as it is made, and
 * shifts whole lines for alignment once the widest is known. A caller gets the line alignment from
 * AlignmentOf, passes the block's size to AnchoredCorner and adds the corner to each quad.
 */
#include "engine/gl/text_builder.h"

#include <algorithm>

namespace engine::gl {
namespace {

// Column and Row rely on TextAnchor's values running row by row from 0: value 5 is column 2, row
// 1.
int Column(TextAnchor anchor) {
    return static_cast<int>(anchor) % 3;  // left, centre, right
}
int Row(TextAnchor anchor) {
    return static_cast<int>(anchor) / 3;  // upper, middle, lower
}

float Share(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left:
            return 0.0f;
        case TextAlignment::Center:
            return 0.5f;
        case TextAlignment::Right:
            return 1.0f;
    }
    return 0.0f;
}

}  // namespace

TextBlock LayoutText(GlyphAtlas& atlas, std::string_view text, float unitsPerPixel, TextAlignment alignment) {
    TextBlock block;
    const std::u32string characters = DecodeUtf8(text);
    // Holds one entry more than lineWidths, so line l owns the quads from lineStarts[l] up to
    // lineStarts[l + 1]; a blank line has an empty range.
    std::vector<std::size_t> lineStarts{0};
    std::vector<float> lineWidths;
    float penX = 0;
    int line = 0;
    const auto finishLine = [&] {
        lineWidths.push_back(penX);
        lineStarts.push_back(block.quads.size());
        penX = 0;
        ++line;
    };
    for (const char32_t character : characters) {
        if (character == U'\n') {
            finishLine();
            continue;
        }
        const Glyph* glyph = atlas.Find(character);
        if (!glyph) {
            glyph = atlas.Find(U'?');
        }
        // With neither the character nor '?' in the atlas, the character takes no space at all.
        if (!glyph) {
            continue;
        }
        // A glyph without a picture, such as a space, adds no quad but still advances the pen.
        if (glyph->width > 0 && glyph->height > 0) {
            const float baseline = -(atlas.Ascender() + static_cast<float>(line) * atlas.LineHeight());
            const float left = penX + static_cast<float>(glyph->bearingX);
            const float top = baseline + static_cast<float>(glyph->bearingY);
            block.quads.push_back(
                {Rect::MinMax(left * unitsPerPixel, (top - static_cast<float>(glyph->height)) * unitsPerPixel,
                              (left + static_cast<float>(glyph->width)) * unitsPerPixel, top * unitsPerPixel),
                 glyph->uv});
        }
        penX += glyph->advance;
    }
    // Closes the last line, which has no '\n' of its own. Even an empty text gets one line here,
    // so max_element below has something to point at.
    finishLine();
    const float widest = *std::max_element(lineWidths.begin(), lineWidths.end());
    block.size = {widest * unitsPerPixel, static_cast<float>(line) * atlas.LineHeight() * unitsPerPixel};
    for (std::size_t l = 0; l < lineWidths.size(); ++l) {
        // Centred, a 60-pixel line under a widest of 100 moves right by 40 * 0.5 = 20 pixels.
        const float shift = (widest - lineWidths[l]) * Share(alignment) * unitsPerPixel;
        for (std::size_t q = lineStarts[l]; q < lineStarts[l + 1]; ++q) {
            block.quads[q].area.x += shift;
        }
    }
    return block;
}

Vector2 AnchoredCorner(TextAnchor anchor, Vector2 blockSize, const Rect& target) {
    const float shares[] = {0.0f, 0.5f, 1.0f};
    const float across = shares[Column(anchor)];
    const float down = shares[Row(anchor)];
    const float x = target.x + target.width * across - blockSize.x * across;
    // For the middle row, a target from y = 0 to 10 and a block 4 high give 10 - 5 + 2 = 7, so the
    // block spans 7 down to 3.
    const float y = target.YMax() - target.height * down + blockSize.y * down;
    return {x, y};
}

TextAlignment AlignmentOf(TextAnchor anchor) {
    static constexpr TextAlignment kByColumn[] = {TextAlignment::Left, TextAlignment::Center,
                                                  TextAlignment::Right};
    return kByColumn[Column(anchor)];
}

}  // namespace engine::gl
