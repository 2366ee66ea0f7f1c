#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::gl {

// One character drawn at one pixel size, as coverage (one byte a pixel, rows top to bottom).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;  // from the pen to the bitmap's left edge
    int top = 0;   // from the baseline up to the bitmap's top edge
    float advance = 0;
    std::vector<std::uint8_t> coverage;
};

// One face of a font file and the rasteriser that draws it.
class FontFace {
public:
    static std::unique_ptr<FontFace> Open(const std::filesystem::path& file, std::string& error);

    virtual ~FontFace() = default;

    // None when the font has no glyph for the character.
    virtual std::optional<GlyphBitmap> Render(char32_t character, int pixelSize) = 0;
    // Line spacing and ascender at `pixelSize`, in pixels.
    virtual void Metrics(int pixelSize, float& lineHeight, float& ascender) = 0;
};

}  // namespace engine::gl
