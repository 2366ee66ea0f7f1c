/*
 * Packs rasterised characters and their outlines into square coverage atlases, one for each pixel
 * size, and decodes UTF-8 into code points. A lookup answers from the atlas's maps; on a miss it
 * renders through the font's shared face and hands the bitmap to Place, which copies it in at the
 * pen. When no room is left, StartOver empties the picture and both maps, so glyph pointers handed
 * out earlier dangle and the generation rises. Version numbers keep growing across a start over,
 * which lets ChangedSince take a version from an earlier generation.
 */
#include "engine/gl/font.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "engine/gl/font_face.h"

namespace engine::gl {

int GlyphAtlas::SideFor(int pixelSize) {
    // A glyph takes about 0.6 x 1.2 of its pixel size; eleven sizes a side hold about 150 of them.
    const auto wanted = static_cast<unsigned>(std::max(pixelSize, 1) * 11);
    // Rounded up to a power of two, then capped: size 24 wants 264 and gets 512, while size 100
    // wants 1100 and gets 1024 instead of 2048.
    return static_cast<int>(std::min(std::bit_ceil(wanted), static_cast<unsigned>(kMaxSide)));
}

GlyphAtlas::GlyphAtlas(FontFace& face, int pixelSize)
    : face_(face),
      pixelSize_(pixelSize),
      side_(SideFor(pixelSize)),
      pixels_(static_cast<std::size_t>(side_) * static_cast<std::size_t>(side_), 0) {
    face_.Metrics(pixelSize, lineHeight_, ascender_);
    // Brings version and generation to 1, so a caller that starts from version 0 sees every glyph
    // placed as new.
    StartOver();
}

void GlyphAtlas::StartOver() {
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    glyphs_.clear();
    outlines_.clear();
    placed_.clear();
    penX_ = 1;
    penY_ = 1;
    rowHeight_ = 0;
    ++version_;
    ++generation_;
}

const Glyph* GlyphAtlas::Find(char32_t character) {
    // A stored nullopt marks a character that failed before; it answers null without rendering
    // again until StartOver clears the map.
    if (const auto found = glyphs_.find(character); found != glyphs_.end()) {
        return found->second ? &*found->second : nullptr;
    }
    return Rasterise(character);
}

const Glyph* GlyphAtlas::FindOutline(char32_t character, float ring) {
    // The ring becomes an integer map key: 1.3 gives 20.8, rounds to 21 and is drawn as 1.3125
    // pixels. Anything smaller, zero included, is raised to one sixteenth.
    const int sixteenths = std::max(static_cast<int>(std::lround(ring * 16.0f)), 1);
    if (const auto found = outlines_.find({character, sixteenths}); found != outlines_.end()) {
        return found->second ? &*found->second : nullptr;
    }
    return RasteriseOutline(character, sixteenths);
}

const Glyph* GlyphAtlas::Rasterise(char32_t character) {
    const std::optional<GlyphBitmap> bitmap = face_.Render(character, pixelSize_);
    Glyph glyph;
    if (!bitmap || !Place(*bitmap, glyph)) {
        glyphs_[character] = std::nullopt;
        return nullptr;
    }
    // Stored after Place has returned, since Place may start over and clear this map; an entry
    // made earlier would be lost. Map nodes do not move, so the pointer holds until the next start
    // over.
    return &*(glyphs_[character] = glyph);
}

namespace {

// The glyph shifted `ring` pixels to each of eight sides, the copies laid over each other as blending
// would lay them, in a bitmap grown to hold them. Each copy is read as a texture's linear filter would
// read it; a shift is the same at every pixel, so each copy reads the same two columns and rows with the
// same weights everywhere.
GlyphBitmap OutlineOf(const GlyphBitmap& glyph, float ring) {
    constexpr float kDiagonal = 0.7071f;
    constexpr float kShifts[8][2] = {{1, 0},
                                     {-1, 0},
                                     {0, 1},
                                     {0, -1},
                                     {kDiagonal, kDiagonal},
                                     {-kDiagonal, kDiagonal},
                                     {kDiagonal, -kDiagonal},
                                     {-kDiagonal, -kDiagonal}};
    // Room for the shift rounded up, plus one pixel for the spread of the linear read. A ring of
    // 1.5 gives a margin of 3, so a 10 x 12 glyph gets a 16 x 18 outline.
    const int margin = static_cast<int>(std::ceil(ring)) + 1;
    GlyphBitmap outline;
    outline.width = glyph.width + 2 * margin;
    outline.height = glyph.height + 2 * margin;
    outline.left = glyph.left - margin;
    outline.top = glyph.top + margin;
    outline.advance = glyph.advance;
    // The glyph's coverage in a clear border wide enough for every shifted read.
    const int border = 2 * margin + 1;
    const int paddedWidth = glyph.width + 2 * border;
    std::vector<float> padded(
        static_cast<std::size_t>(paddedWidth) * static_cast<std::size_t>(glyph.height + 2 * border), 0.0f);
    for (int row = 0; row < glyph.height; ++row) {
        for (int column = 0; column < glyph.width; ++column) {
            padded[static_cast<std::size_t>((row + border) * paddedWidth + column + border)] =
                glyph.coverage[static_cast<std::size_t>(row * glyph.width + column)] / 255.0f;
        }
    }
    const std::size_t pixels =
        static_cast<std::size_t>(outline.width) * static_cast<std::size_t>(outline.height);
    // Holds how much still shows through at each pixel. Each copy multiplies it by one minus its
    // own coverage, so two copies of 0.5 leave 0.25, an outline coverage of 0.75.
    std::vector<float> clear(pixels, 1.0f);
    for (const auto& shift : kShifts) {
        // Moving the copy one way means reading the glyph the opposite way, hence the minus signs.
        const float x = -shift[0] * ring;
        const float y = -shift[1] * ring;
        const float left = std::floor(x);
        const float top = std::floor(y);
        const float across = x - left;
        const float down = y - top;
        const float weights[4] = {(1 - across) * (1 - down), across * (1 - down), (1 - across) * down,
                                  across * down};
        // Maps outline column 0 to its padded column. With ring 1.5, margin 3 and border 7, a
        // shift to the right reads at -1.5, floored to -2, so the offset is -2 - 3 + 7 = 2 and
        // both weights across are 0.5.
        const int offsetX = static_cast<int>(left) - margin + border;
        const int offsetY = static_cast<int>(top) - margin + border;
        for (int row = 0; row < outline.height; ++row) {
            const float* upper = &padded[static_cast<std::size_t>((row + offsetY) * paddedWidth + offsetX)];
            const float* lower = upper + paddedWidth;
            float* out = &clear[static_cast<std::size_t>(row * outline.width)];
            for (int column = 0; column < outline.width; ++column) {
                const float read = weights[0] * upper[column] + weights[1] * upper[column + 1] +
                                   weights[2] * lower[column] + weights[3] * lower[column + 1];
                out[column] *= 1.0f - read;
            }
        }
    }
    outline.coverage.resize(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        outline.coverage[i] = static_cast<std::uint8_t>(std::lround((1.0f - clear[i]) * 255.0f));
    }
    return outline;
}

}  // namespace

const Glyph* GlyphAtlas::RasteriseOutline(char32_t character, int sixteenths) {
    const std::optional<GlyphBitmap> bitmap = face_.Render(character, pixelSize_);
    Glyph glyph;
    if (!bitmap || !Place(OutlineOf(*bitmap, static_cast<float>(sixteenths) / 16.0f), glyph)) {
        outlines_[{character, sixteenths}] = std::nullopt;
        return nullptr;
    }
    return &*(outlines_[{character, sixteenths}] = glyph);
}

bool GlyphAtlas::Place(const GlyphBitmap& bitmap, Glyph& glyph) {
    const int width = bitmap.width;
    const int height = bitmap.height;
    // The clear pixel on either side counts too. Refusing here, before anything changes, keeps an
    // oversized bitmap from wiping the atlas, and guarantees that any bitmap let through fits
    // after a start over.
    if (width + 2 > side_ || height + 2 > side_) {
        return false;
    }
    // Rows fill left to right; a full one is closed and the next begins below its tallest bitmap,
    // one clear pixel further down.
    if (penX_ + width + 1 > side_) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    // StartOver puts the pen back at (1, 1), so the copy below needs no second check.
    if (penY_ + height + 1 > side_) {
        StartOver();
    }
    for (int row = 0; row < height; ++row) {
        std::copy_n(bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(row * width), width,
                    pixels_.begin() + static_cast<std::ptrdiff_t>((penY_ + row) * side_ + penX_));
    }
    glyph.width = width;
    glyph.height = height;
    glyph.bearingX = bitmap.left;
    glyph.bearingY = bitmap.top;
    glyph.advance = bitmap.advance;
    const float side = static_cast<float>(side_);
    // Atlas rows run top to bottom and are uploaded flipped, so row r sits at v = 1 - r / side.
    glyph.uv =
        Rect::MinMax(static_cast<float>(penX_) / side, 1.0f - static_cast<float>(penY_ + height) / side,
                     static_cast<float>(penX_ + width) / side, 1.0f - static_cast<float>(penY_) / side);
    penX_ += width + 1;
    rowHeight_ = std::max(rowHeight_, height);
    ++version_;
    // The version is raised first, so the area carries the number that a caller holding the
    // previous version will see as newer. The pen has already moved on, hence the subtraction.
    placed_.emplace_back(version_, PixelArea{penX_ - width - 1, penY_, width, height});
    return true;
}

PixelArea GlyphAtlas::ChangedSince(int version) const {
    int left = side_;
    int top = side_;
    int right = 0;
    int bottom = 0;
    // Starts from an inverted box that the first match replaces. Areas at (1, 1) of 10 x 12 and
    // (12, 1) of 8 x 14 join into (1, 1) of 19 x 14. Glyphs without pixels are skipped, as they
    // change nothing in the picture.
    for (const auto& [made, area] : placed_) {
        if (made > version && !area.Empty()) {
            left = std::min(left, area.x);
            top = std::min(top, area.y);
            right = std::max(right, area.x + area.width);
            bottom = std::max(bottom, area.y + area.height);
        }
    }
    return right > left && bottom > top ? PixelArea{left, top, right - left, bottom - top} : PixelArea{};
}

std::optional<std::filesystem::path> Font::FindDefault() {
    // A non-empty setting wins and is returned without a look at the disk, so a bad path surfaces
    // in Open instead of falling through to the list.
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

// Defined here, where FontFace is complete; the header only forward-declares it. The atlases refer
// to the face and are declared after it, so they are destroyed first.
Font::~Font() = default;

GlyphAtlas& Font::AtlasFor(int pixelSize) {
    // Requests beyond the limits share the atlas at the limit: 200 gets the one for 160, so the
    // size really used is the atlas's PixelSize.
    const int size = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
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
        // The lead byte's high bits tell how many continuation bytes follow; -1 marks a stray
        // continuation byte or an impossible lead.
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        // Also catches a sequence cut off by the end of the text, so the loop below never reads
        // past it.
        if (extra < 0 || (extra > 0 && i + static_cast<std::size_t>(extra) >= text.size())) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three extra
        // bytes. E2 82 AC starts as 0x2, becomes 0x82 and ends as 0x20AC.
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
        // Skips just the lead byte, so decoding resumes at the next one and a valid character
        // after a broken sequence survives.
        if (!valid) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace engine::gl
