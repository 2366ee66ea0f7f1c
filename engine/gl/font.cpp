/*
 * Rasterises characters on demand into square coverage atlases, one for each pixel size, and
 * decodes UTF-8 into the code points that glyphs are looked up by. A Font owns one face and hands
 * out atlases that draw through it, so it must outlive them. Within an atlas, Find answers from
 * its map or lets Rasterise pack the new bitmap into rows, left to right and top to bottom. A full
 * atlas empties itself, so Glyph pointers and uvs obtained before a later Find may be stale; a
 * changed Version tells of it.
 */
#include "engine/gl/font.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <system_error>

#include "engine/gl/font_face.h"

namespace engine::gl {

// Size 16 wants 176 and gets 256; size 100 wants 1100, which rounds up to 2048 and is cut to 1024.
int GlyphAtlas::SideFor(int pixelSize) {
    // A glyph takes about 0.6 x 1.2 of its pixel size; eleven sizes a side hold about 150 of them.
    const auto wanted = static_cast<unsigned>(std::max(pixelSize, 1) * 11);
    return static_cast<int>(std::min(std::bit_ceil(wanted), static_cast<unsigned>(kMaxSide)));
}

GlyphAtlas::GlyphAtlas(FontFace& face, int pixelSize)
    : face_(face),
      pixelSize_(pixelSize),
      side_(SideFor(pixelSize)),
      pixels_(static_cast<std::size_t>(side_) * static_cast<std::size_t>(side_), 0) {
    face_.Metrics(pixelSize, lineHeight_, ascender_);
    // Brings the version to 1, so a reader that starts from 0 sees a change before the first
    // glyph.
    StartOver();
}

void GlyphAtlas::StartOver() {
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    glyphs_.clear();
    penX_ = 1;
    penY_ = 1;
    rowHeight_ = 0;
    ++version_;
}

const Glyph* GlyphAtlas::Find(char32_t character) {
    if (const auto found = glyphs_.find(character); found != glyphs_.end()) {
        // An empty entry is a remembered miss, which spares asking the face again until the atlas
        // starts over.
        return found->second ? &*found->second : nullptr;
    }
    return Rasterise(character);
}

const Glyph* GlyphAtlas::Rasterise(char32_t character) {
    const std::optional<GlyphBitmap> bitmap = face_.Render(character, pixelSize_);
    if (!bitmap) {
        glyphs_[character] = std::nullopt;
        return nullptr;
    }
    const int width = bitmap->width;
    const int height = bitmap->height;
    // One empty pixel is kept on either side. Whatever passes this check fits at (1, 1), so the
    // retry after StartOver below cannot recurse a second time.
    if (width + 2 > side_ || height + 2 > side_) {
        glyphs_[character] = std::nullopt;
        return nullptr;
    }
    // With side 256, pen x 250 and width 10, 261 is too far: the pen returns to x 1, and a row 12
    // high starting at y 1 puts the next at y 14.
    if (penX_ + width + 1 > side_) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + height + 1 > side_) {
        StartOver();
        return Rasterise(character);
    }
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const std::size_t at = static_cast<std::size_t>(penY_ + row) * static_cast<std::size_t>(side_) +
                                   static_cast<std::size_t>(penX_ + column);
            pixels_[at] = bitmap->coverage[static_cast<std::size_t>(row * width + column)];
        }
    }
    Glyph glyph;
    glyph.width = width;
    glyph.height = height;
    glyph.bearingX = bitmap->left;
    glyph.bearingY = bitmap->top;
    glyph.advance = bitmap->advance;
    const float side = static_cast<float>(side_);
    // Atlas rows run top to bottom and are uploaded flipped, so row r sits at v = 1 - r / side.
    glyph.uv =
        Rect::MinMax(static_cast<float>(penX_) / side, 1.0f - static_cast<float>(penY_ + height) / side,
                     static_cast<float>(penX_ + width) / side, 1.0f - static_cast<float>(penY_) / side);
    penX_ += width + 1;
    rowHeight_ = std::max(rowHeight_, height);
    ++version_;
    return &*(glyphs_[character] = glyph);
}

std::optional<std::filesystem::path> Font::FindDefault() {
    // An empty variable counts as unset. A chosen path is not checked here, so a wrong one shows
    // up as an error from Open.
    if (const char* chosen = std::getenv("ROOM_RUNNER_FONT"); chosen && *chosen) {
        return std::filesystem::path(chosen);
    }
    // A rounded bold face first, as the game is drawn with; the plain sans where it is missing.
    static const char* const kKnown[] = {
        "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/local/share/fonts/DejaVuSans.ttf",
    };
    for (const char* path : kKnown) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(path, ignored)) {
            return std::filesystem::path(path);
        }
    }
    return std::nullopt;
}

std::unique_ptr<Font> Font::Open(const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<FontFace> face = FontFace::Open(file, error);
    if (!face) {
        return nullptr;
    }
    return std::make_unique<Font>(std::move(face));
}

Font::Font(std::unique_ptr<FontFace> face) : face_(std::move(face)) {}

Font::~Font() = default;

GlyphAtlas& Font::AtlasFor(int pixelSize) {
    const int size = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    // Each atlas lives on the heap and is not erased, so the returned reference holds for the life
    // of the Font.
    std::unique_ptr<GlyphAtlas>& atlas = atlases_[size];
    if (!atlas) {
        atlas = std::make_unique<GlyphAtlas>(*face_, size);
    }
    return *atlas;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<std::size_t>(extra) >= text.size())) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: for C3 A9 the mask is 0x1F, leaving 3, and the
        // next byte makes it 0xE9.
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(U'\uFFFD');
            // Skips the lead byte alone, so C3 41 gives U+FFFD and then still the letter A.
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace engine::gl
