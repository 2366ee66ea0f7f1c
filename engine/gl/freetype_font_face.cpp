/*
 * Implements FontFace with FreeType. Open starts a library, loads the first face of the file and
 * gives both to one object, which releases them together. Render and Metrics each set the pixel
 * size themselves, so calls with different sizes can be mixed in any order on the shared face.
 */
#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/gl/font_face.h"

namespace engine::gl {
namespace {

// The FreeType library and one face of a font file.
class FreetypeFontFace final : public FontFace {
public:
    FreetypeFontFace(FT_Library library, FT_Face face) : library_(library), face_(face) {}
    ~FreetypeFontFace() override {
        // The face must go before the library that it was made from.
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    // A copy would release the same face and library twice.
    FreetypeFontFace(const FreetypeFontFace&) = delete;
    FreetypeFontFace& operator=(const FreetypeFontFace&) = delete;

    std::optional<GlyphBitmap> Render(char32_t character, int pixelSize) override {
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
        const FT_UInt index = FT_Get_Char_Index(face_, character);
        if (index == 0 && character != U' ') {
            return std::nullopt;
        }
        if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER) != 0) {
            return std::nullopt;
        }
        const FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        GlyphBitmap glyph;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.height = static_cast<int>(bitmap.rows);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        // The advance comes in 64ths of a pixel: 640 is 10 pixels.
        glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
        glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height));
        for (int row = 0; row < glyph.height; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                // Source rows lie pitch bytes apart, which may be more than the width, while the
                // copy is packed tight. Copying also lets the result outlive the slot, which the
                // next glyph overwrites.
                glyph.coverage[static_cast<std::size_t>(row * glyph.width + column)] =
                    bitmap.buffer[row * bitmap.pitch + column];
            }
        }
        return glyph;
    }

    void Metrics(int pixelSize, float& lineHeight, float& ascender) override {
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
        lineHeight = static_cast<float>(face_->size->metrics.height) / 64.0f;
        ascender = static_cast<float>(face_->size->metrics.ascender) / 64.0f;
    }

private:
    FT_Library library_;
    FT_Face face_;
};

}  // namespace

std::unique_ptr<FontFace> FontFace::Open(const std::filesystem::path& file, std::string& error) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "the font library could not start";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
        // Nothing owns the library yet at this point, so it is released here.
        FT_Done_FreeType(library);
        error = "is not a font that can be read";
        return nullptr;
    }
    return std::make_unique<FreetypeFontFace>(library, face);
}

}  // namespace engine::gl
