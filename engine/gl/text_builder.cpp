/*
 * Turns UTF-8 text into glyph quads in local units, y up, and works out where the resulting block
 * goes against a target rectangle. Characters are decoded, then placed along a pen measured in
 * atlas pixels; quads are scaled as they are made and shifted sideways once the widest line is
 * known. The atlas is shared state that a lookup can change, so its generation is compared before
 * and after a layout.
 */
#include "engine/gl/text_builder.h"

#include <algorithm>

namespace engine::gl {
namespace {

// Relies on the anchors being numbered row by row, three to a row: value 5 gives column 2 (right)
// and row 1 (middle).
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

namespace {

// A glyph's bitmap as a quad with its top left corner `penX` along the line whose baseline is at `baseline`.
TextQuad QuadOf(const Glyph& glyph, float penX, float baseline, float unitsPerPixel) {
    const float left = penX + static_cast<float>(glyph.bearingX);
    const float top = baseline + static_cast<float>(glyph.bearingY);
    return {Rect::MinMax(left * unitsPerPixel, (top - static_cast<float>(glyph.height)) * unitsPerPixel,
                         (left + static_cast<float>(glyph.width)) * unitsPerPixel, top * unitsPerPixel),
            glyph.uv};
}

TextBlock LayoutOnce(GlyphAtlas& atlas, const std::u32string& characters, float unitsPerPixel,
                     TextAlignment alignment, float outlineRing) {
    TextBlock block;
    // The line of each quad, index for index; outlines need their own list, as a glyph can have a
    // quad but no outline.
    std::vector<int> quadLines;
    std::vector<int> outlineLines;
    std::vector<float> lineWidths;
    float penX = 0;
    int line = 0;
    const auto finishLine = [&] {
        lineWidths.push_back(penX);
        penX = 0;
        ++line;
    };
    for (char32_t character : characters) {
        if (character == U'\n') {
            finishLine();
            continue;
        }
        const Glyph* glyph = atlas.Find(character);
        if (!glyph) {
            // Replaces the character itself, so that the outline looked up below is that of the
            // question mark too.
            character = U'?';
            glyph = atlas.Find(character);
        }
        if (!glyph) {
            continue;
        }
        // Copied before the outline lookup, which may start the atlas over; `glyph` is not read
        // after it.
        const float advance = glyph->advance;
        if (glyph->width > 0 && glyph->height > 0) {
            const float baseline = -(atlas.Ascender() + static_cast<float>(line) * atlas.LineHeight());
            block.quads.push_back(QuadOf(*glyph, penX, baseline, unitsPerPixel));
            quadLines.push_back(line);
            // Found after the glyph, as adding it may start the atlas over.
            if (const Glyph* outline =
                    outlineRing > 0.0f ? atlas.FindOutline(character, outlineRing) : nullptr) {
                block.outlines.push_back(QuadOf(*outline, penX, baseline, unitsPerPixel));
                outlineLines.push_back(line);
            }
        }
        penX += advance;
    }
    // Closes the last line, which no line break ends. Empty text thus still has one line of width
    // 0, and `max_element` never gets an empty range.
    finishLine();
    const float widest = *std::max_element(lineWidths.begin(), lineWidths.end());
    block.size = {widest * unitsPerPixel, static_cast<float>(line) * atlas.LineHeight() * unitsPerPixel};
    const auto align = [&](std::vector<TextQuad>& quads, const std::vector<int>& lines) {
        for (std::size_t q = 0; q < quads.size(); ++q) {
            const float width = lineWidths[static_cast<std::size_t>(lines[q])];
            quads[q].area.x += (widest - width) * Share(alignment) * unitsPerPixel;
        }
    };
    align(block.quads, quadLines);
    align(block.outlines, outlineLines);
    return block;
}

}  // namespace

TextBlock LayoutText(GlyphAtlas& atlas, std::string_view text, float unitsPerPixel, TextAlignment alignment,
                     float outlineRing) {
    const std::u32string characters = DecodeUtf8(text);
    // A glyph added may start the atlas over and so wipe the ones found before it: the second time
    // round they are all there, unless the text alone needs more than the atlas holds.
    const int generation = atlas.Generation();
    TextBlock block = LayoutOnce(atlas, characters, unitsPerPixel, alignment, outlineRing);
    if (atlas.Generation() != generation) {
        // Laid out again once at most, so a text too big for the atlas cannot loop here.
        block = LayoutOnce(atlas, characters, unitsPerPixel, alignment, outlineRing);
    }
    return block;
}

Vector2 AnchoredCorner(TextAnchor anchor, Vector2 blockSize, const Rect& target) {
    const float shares[] = {0.0f, 0.5f, 1.0f};
    const float across = shares[Column(anchor)];
    const float down = shares[Row(anchor)];
    const float x = target.x + target.width * across - blockSize.x * across;
    // With y up, a block 20 high in the middle of a target from 0 to 100 gets its top at 100 - 50
    // + 10 = 60, and so spans 40 to 60.
    const float y = target.YMax() - target.height * down + blockSize.y * down;
    return {x, y};
}

TextAlignment AlignmentOf(TextAnchor anchor) {
    static constexpr TextAlignment kByColumn[] = {TextAlignment::Left, TextAlignment::Center,
                                                  TextAlignment::Right};
    return kByColumn[Column(anchor)];
}

}  // namespace engine::gl
