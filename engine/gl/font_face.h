#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <memory>
#include <string>

namespace engine::gl {

// The FreeType library and one face of a font file.
class FontFace {
    struct Token {
        explicit Token() = default;
    };

public:
    static std::unique_ptr<FontFace> Open(const std::filesystem::path& file, std::string& error);

    FontFace(Token, FT_Library library, FT_Face face) : library_(library), face_(face) {}
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Sets the face to `pixelSize` and renders the character; null when the font has no glyph for it.
    FT_GlyphSlot Render(char32_t character, int pixelSize);
    // Line spacing and ascender at `pixelSize`, in pixels.
    void Metrics(int pixelSize, float& lineHeight, float& ascender);

private:
    FT_Library library_;
    FT_Face face_;
};

}  // namespace engine::gl
