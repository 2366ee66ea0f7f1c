#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/gl/font.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::gl::Font;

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
    EXPECT_NEAR(capital->bearingY, capital->height, 1);
    EXPECT_GT(capital->advance, static_cast<float>(capital->width));
    EXPECT_EQ(capital->advance, static_cast<float>(static_cast<int>(capital->advance)));
    const engine::gl::Glyph* space = atlas.Find(U' ');
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->width * space->height, 0);
    EXPECT_GT(space->advance, 0.0f);
    EXPECT_EQ(atlas.Find(U'\U000F0000'), nullptr) << "a private-use character the font does not have";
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
        std::ofstream(file, std::ios::binary)
            .write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
        std::string error;
        EXPECT_EQ(Font::Open(file, error), nullptr);
        EXPECT_EQ(error, "is not a font that can be read");
    }
    std::string error;
    EXPECT_EQ(Font::Open(folder.Path() / "missing.ttf", error), nullptr);
    EXPECT_EQ(error, "cannot be read");
}

}  // namespace
