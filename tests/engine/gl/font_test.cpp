/*
 * Checks a font from opening its file to the glyphs and text quads that come out of it. The tests
 * find the installed default face, open it, ask it for the glyph atlas of one pixel size, and read
 * metrics, pixels and laid-out quads from that atlas. The atlas is shared state: looking up a
 * glyph or laying out a text may add to it, and a start over raises its generation. The last test
 * feeds in files that are no font and compares the exact reason given.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/gl/font.h"
#include "engine/gl/text_builder.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::gl::Font;

// Reads the bytes unchanged, in binary mode. A file that cannot be opened gives an empty vector,
// not an error.
std::vector<char> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Font, DrawsTheDefaultFaceWithMetricsOfItsSize) {
    const auto file = Font::FindDefault();
    ASSERT_TRUE(file) << "no font installed (scripts/setup installs one)";
    std::string error;
    const std::unique_ptr<Font> font = Font::Open(*file, error);
    ASSERT_NE(font, nullptr) << error;

    engine::gl::GlyphAtlas& atlas = font->AtlasFor(40);
    EXPECT_GT(atlas.LineHeight(), 40.0f);
    EXPECT_GT(atlas.Ascender(), 20.0f);
    EXPECT_LT(atlas.Ascender(), atlas.LineHeight());
    const engine::gl::Glyph* capital = atlas.Find(U'H');
    ASSERT_NE(capital, nullptr);
    // A capital stands on the baseline about two thirds of the size tall, and the pen moves past it.
    EXPECT_GT(capital->height, 20);
    EXPECT_LE(capital->height, 40);
    // The top of the glyph lies as far above the baseline as the glyph is tall, so its bottom is
    // on the baseline; one pixel is left for rounding.
    EXPECT_NEAR(capital->bearingY, capital->height, 1);
    EXPECT_GT(capital->advance, static_cast<float>(capital->width));
    // The cast to int drops any fraction, so this holds only for an advance of whole pixels.
    EXPECT_EQ(capital->advance, static_cast<float>(static_cast<int>(capital->advance)));
    const engine::gl::Glyph* space = atlas.Find(U' ');
    ASSERT_NE(space, nullptr);
    // Either side may be zero for a glyph without pixels, so the product is what is compared.
    EXPECT_EQ(space->width * space->height, 0);
    EXPECT_GT(space->advance, 0.0f);
    EXPECT_EQ(atlas.Find(U'\U000F0000'), nullptr) << "a private-use character the font does not have";
}

// Gives null both when no font is installed and when it does not open. The reason is dropped, so
// callers assert on the pointer before using it.
std::unique_ptr<Font> OpenDefault() {
    const auto file = Font::FindDefault();
    std::string error;
    return file ? Font::Open(*file, error) : nullptr;
}

TEST(Font, OutlineRingsTheGlyphAndNothingFarther) {
    const std::unique_ptr<Font> font = OpenDefault();
    ASSERT_NE(font, nullptr);
    engine::gl::GlyphAtlas& atlas = font->AtlasFor(40);
    // Copied, so that the comparisons below do not depend on where the atlas keeps this entry
    // while the outline is added.
    const engine::gl::Glyph fill = *atlas.Find(U'l');
    const engine::gl::Glyph* outline = atlas.FindOutline(U'l', 4.0f);
    ASSERT_NE(outline, nullptr);
    // 4.01 x 16 is 64.16, which goes to 64 like 4.0 x 16, so the same entry comes back. 3.0 gives
    // 48 and an entry of its own.
    EXPECT_EQ(atlas.FindOutline(U'l', 4.01f), outline) << "kept to sixteenths of a pixel";
    EXPECT_NE(atlas.FindOutline(U'l', 3.0f), outline);

    // Grown by the ring and a pixel of filtering on each side, on the same pen position.
    const int margin = 5;
    // The margin counts on both sides: a fill 4 pixels wide has an outline 14 wide. The left edge
    // moves 5 to the left and the top edge 5 up, which keeps the fill in the middle.
    EXPECT_EQ(outline->width, fill.width + 2 * margin);
    EXPECT_EQ(outline->height, fill.height + 2 * margin);
    EXPECT_EQ(outline->bearingX, fill.bearingX - margin);
    EXPECT_EQ(outline->bearingY, fill.bearingY + margin);
    EXPECT_EQ(outline->advance, fill.advance);

    // Along the middle row of the glyph: full where the glyph is and up to four pixels past it (the ring),
    // clear from six pixels past it.
    const int side = atlas.Side();
    // Makes a function that reads one pixel of a glyph's middle row from the atlas. The uv's top
    // is its YMax, while the pixel rows count from the top, hence the subtraction: with a side of
    // 1024, a YMax of 0.75 is row 256.
    const auto reader = [&](const engine::gl::Glyph& glyph, int margin) {
        const int left = static_cast<int>(std::lround(glyph.uv.XMin() * side));
        const int top = side - static_cast<int>(std::lround(glyph.uv.YMax() * side));
        return [&, left, top, margin](int column) -> int {
            // Columns outside the glyph read as clear, so a neighbour in the atlas is never taken
            // for part of it. With a margin of 5, column -3 is the outline's column 2, and column
            // -6 would be -1 and gives 0.
            if (column + margin < 0 || column + margin >= glyph.width) {
                return 0;
            }
            const int row = top + margin + fill.height / 2;
            return atlas.Pixels()[static_cast<std::size_t>(row * side + left + margin + column)];
        };
    };
    // Both read in the glyph's columns and rows: the outline's are the glyph's moved by the margin.
    const auto filled = reader(fill, 0);
    const auto ring = reader(*outline, margin);
    int first = -1;
    int last = -1;
    // Finds the first and last column that are more than half covered, leaving out the soft edge
    // pixels.
    for (int column = 0; column < fill.width; ++column) {
        if (filled(column) > 128) {
            first = first < 0 ? column : first;
            last = column;
        }
    }
    ASSERT_GE(first, 0);
    for (int column = first; column <= last; ++column) {
        EXPECT_EQ(ring(column), 255) << column;
    }
    EXPECT_GT(ring(first - 3), 200);
    EXPECT_GT(ring(last + 3), 200);
    EXPECT_EQ(ring(first - 6), 0);
    EXPECT_EQ(ring(last + 6), 0);
}

// Glyphs added while a text is laid out may start a full atlas over; the text still points at the
// glyphs the atlas holds.
TEST(Font, TextLaidOutAcrossAStartOverReadsTheAtlasAsItIsNow) {
    const std::unique_ptr<Font> font = OpenDefault();
    ASSERT_NE(font, nullptr);
    // The largest size fills the atlas with few glyphs. Every character takes a fill and an
    // outline: 34 entries for the first text and 32 for the second.
    engine::gl::GlyphAtlas& atlas = font->AtlasFor(Font::kMaxPixelSize);
    const std::string_view first = "ABCDEFGHIJKLMNOPQ";
    const std::string_view second = "abcdefghkmnpqrst";
    const float ring = 12.0f;
    engine::gl::LayoutText(atlas, first, 1.0f, engine::TextAlignment::Left, ring);
    const int generation = atlas.Generation();
    const engine::gl::TextBlock block =
        engine::gl::LayoutText(atlas, second, 1.0f, engine::TextAlignment::Left, ring);
    // Exactly one start over: the second text has to fit by itself once the atlas is cleared.
    ASSERT_EQ(atlas.Generation(), generation + 1) << "the second text should not fit beside the first";
    ASSERT_EQ(block.quads.size(), second.size());
    ASSERT_EQ(block.outlines.size(), second.size());
    for (std::size_t i = 0; i < second.size(); ++i) {
        const auto character = static_cast<char32_t>(second[i]);
        EXPECT_EQ(block.quads[i].uv, atlas.Find(character)->uv) << second[i];
        EXPECT_EQ(block.outlines[i].uv, atlas.FindOutline(character, ring)->uv) << second[i];
    }
    // The lookups above found what was there. Had one of them started the atlas over, the quads
    // would have been compared with other contents.
    EXPECT_EQ(atlas.Generation(), generation + 1);
}

TEST(Font, FilesThatAreNoFontAreRefusedWithAReason) {
    const test_support::TempFolder folder;
    const auto real = Font::FindDefault();
    ASSERT_TRUE(real);
    const std::vector<char> whole = ReadAll(*real);
    struct Case {
        const char* name;
        std::vector<char> bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"text", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '!', '!', '!', '!'}},
        // The table directory promises tables past the end of the file.
        {"cut short", std::vector<char>(whole.begin(), whole.begin() + 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = folder.Path() / (std::string(c.name) + ".ttf");
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the font is opened.
        std::ofstream(file, std::ios::binary)
            .write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
        std::string error;
        EXPECT_EQ(Font::Open(file, error), nullptr);
        EXPECT_EQ(error, "is not a font that can be read");
    }
    std::string error;
    // A file that is not there has another reason than one whose contents are no font.
    EXPECT_EQ(Font::Open(folder.Path() / "missing.ttf", error), nullptr);
    EXPECT_EQ(error, "cannot be read");
}

}  // namespace
