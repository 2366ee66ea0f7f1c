#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "engine/gl/font_face.h"

// The rasteriser's code lives in this file only.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace engine::gl {
namespace {

std::uint32_t BigEndian(const std::vector<unsigned char>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// The rasteriser reads the table directory without bounds checks: a short or damaged file must be
// refused before it looks.
bool TablesFit(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 12) {
        return false;
    }
    const std::uint32_t tag = BigEndian(bytes, 0, 4);
    if (tag != 0x00010000u && tag != 0x74727565u /* true */ && tag != 0x4F54544Fu /* OTTO */) {
        return false;
    }
    const std::size_t tables = BigEndian(bytes, 4, 2);
    if (bytes.size() < 12 + tables * 16) {
        return false;
    }
    for (std::size_t i = 0; i < tables; ++i) {
        const std::uint64_t offset = BigEndian(bytes, 12 + i * 16 + 8, 4);
        const std::uint64_t length = BigEndian(bytes, 12 + i * 16 + 12, 4);
        if (offset + length > bytes.size()) {
            return false;
        }
    }
    return true;
}

// A TrueType file held in memory (the rasteriser reads the tables in place) and its first face.
class StbFontFace final : public FontFace {
public:
    explicit StbFontFace(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}
    StbFontFace(const StbFontFace&) = delete;
    StbFontFace& operator=(const StbFontFace&) = delete;

    bool Start() { return TablesFit(bytes_) && stbtt_InitFont(&info_, bytes_.data(), 0) != 0; }

    std::optional<GlyphBitmap> Render(char32_t character, int pixelSize) override {
        const int index = stbtt_FindGlyphIndex(&info_, static_cast<int>(character));
        if (index == 0 && character != U' ') {
            return std::nullopt;
        }
        const float scale = stbtt_ScaleForMappingEmToPixels(&info_, static_cast<float>(pixelSize));
        int advance = 0;
        int leftBearing = 0;
        stbtt_GetGlyphHMetrics(&info_, index, &advance, &leftBearing);
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        stbtt_GetGlyphBitmapBox(&info_, index, scale, scale, &x0, &y0, &x1, &y1);
        GlyphBitmap glyph;
        glyph.width = std::max(x1 - x0, 0);
        glyph.height = std::max(y1 - y0, 0);
        glyph.left = x0;
        glyph.top = -y0;
        // Whole-pixel advances keep every glyph on the pixel grid, as hinted text is laid out.
        glyph.advance = std::round(static_cast<float>(advance) * scale);
        glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height));
        if (!glyph.coverage.empty()) {
            stbtt_MakeGlyphBitmap(&info_, glyph.coverage.data(), glyph.width, glyph.height, glyph.width,
                                  scale, scale, index);
        }
        return glyph;
    }

    void Metrics(int pixelSize, float& lineHeight, float& ascender) override {
        const float scale = stbtt_ScaleForMappingEmToPixels(&info_, static_cast<float>(pixelSize));
        int ascent = 0;
        int descent = 0;
        int lineGap = 0;
        stbtt_GetFontVMetrics(&info_, &ascent, &descent, &lineGap);
        // Rounded to whole pixels the way scaled font metrics usually are: the ascender up, the spacing
        // to the nearest.
        ascender = std::ceil(static_cast<float>(ascent) * scale);
        lineHeight = std::round(static_cast<float>(ascent - descent + lineGap) * scale);
    }

private:
    std::vector<unsigned char> bytes_;
    stbtt_fontinfo info_{};
};

}  // namespace

std::unique_ptr<FontFace> FontFace::Open(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot be read";
        return nullptr;
    }
    auto face = std::make_unique<StbFontFace>(std::move(bytes));
    if (!face->Start()) {
        error = "is not a font that can be read";
        return nullptr;
    }
    return face;
}

}  // namespace engine::gl
