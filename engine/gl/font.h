#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/rect.h"

namespace engine::gl {

class FontFace;
struct GlyphBitmap;

// One rasterised character, in pixels of its atlas.
struct Glyph {
    int width = 0;
    int height = 0;
    int bearingX = 0;  // from the pen to the bitmap's left edge
    int bearingY = 0;  // from the baseline up to the bitmap's top edge
    float advance = 0;
    Rect uv;  // in the atlas texture, (0, 0) at the bottom left
};

// A rectangle of atlas pixels, rows counted from the top.
struct PixelArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
};

// The glyphs of one pixel size, rasterised on first use into one picture of coverage (one byte a pixel,
// drawn as white with the coverage as alpha), and the outlines of those that are drawn outlined, each a
// picture of its own beside them. When it fills up it starts over, so a long run with many sizes of
// text stays bounded.
class GlyphAtlas {
public:
    // The atlas is square, its side a power of two that holds about 150 glyphs of its size, at most
    // kMaxSide.
    static constexpr int kMaxSide = 1024;
    static int SideFor(int pixelSize);

    GlyphAtlas(FontFace& face, int pixelSize);

    // Null for a character the font cannot draw (or that does not fit even in an empty atlas).
    const Glyph* Find(char32_t character);
    // The character's outline `ring` atlas pixels wide: its coverage laid over itself shifted that far
    // along the axes and the diagonals, so that an outlined glyph is one quad of outline under one of
    // fill. The ring is kept to sixteenths of a pixel. Null where Find is.
    const Glyph* FindOutline(char32_t character, float ring);
    // Counts the times the atlas started over: glyphs found before a change are no longer in it.
    int Generation() const { return generation_; }
    int PixelSize() const { return pixelSize_; }
    float LineHeight() const { return lineHeight_; }
    float Ascender() const { return ascender_; }
    int Side() const { return side_; }
    // Side() x Side() coverage bytes, rows top to bottom; bumps Version whenever a glyph is added.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    int Version() const { return version_; }
    // The smallest area that holds every glyph added after `version` in this generation (all of them
    // for a version of an earlier one); empty when none was. The rest of the atlas is as it was then,
    // or clear after a start over.
    PixelArea ChangedSince(int version) const;

private:
    const Glyph* Rasterise(char32_t character);
    const Glyph* RasteriseOutline(char32_t character, int sixteenths);
    // Copies the bitmap into free space, starting over when there is none; false when it cannot fit.
    bool Place(const GlyphBitmap& bitmap, Glyph& glyph);
    void StartOver();

    FontFace& face_;
    int pixelSize_;
    int side_;
    float lineHeight_ = 0;
    float ascender_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::map<char32_t, std::optional<Glyph>> glyphs_;
    std::map<std::pair<char32_t, int>, std::optional<Glyph>> outlines_;  // by character and ring
    std::vector<std::pair<int, PixelArea>> placed_;  // this generation's bitmaps, by the version they made
    int penX_ = 1;
    int penY_ = 1;
    int rowHeight_ = 0;
    int version_ = 0;
    int generation_ = 0;
};

// A TrueType font file and its atlases by pixel size.
class Font {
public:
    static constexpr int kMinPixelSize = 6;
    static constexpr int kMaxPixelSize = 160;

    // $ROOM_RUNNER_FONT, else DejaVu Sans where Debian and other systems put it.
    static std::optional<std::filesystem::path> FindDefault();
    // None, with a reason in `error`, when the file cannot be read as a font.
    static std::unique_ptr<Font> Open(const std::filesystem::path& file, std::string& error);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Sizes are kept within kMinPixelSize..kMaxPixelSize.
    GlyphAtlas& AtlasFor(int pixelSize);

    explicit Font(std::unique_ptr<FontFace> face);

private:
    std::unique_ptr<FontFace> face_;
    std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
};

// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine::gl
