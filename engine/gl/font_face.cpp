/*
 * Opens a font file through FreeType and renders its characters, with a library instance for each
 * face.
 */
#include "engine/gl/font_face.h"

namespace engine::gl {

std::unique_ptr<FontFace> FontFace::Open(const std::filesystem::path& file, std::string& error) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "the font library could not start";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
        // No object owns the library yet, so it is released by hand.
        FT_Done_FreeType(library);
        error = "is not a font that can be read";
        return nullptr;
    }
    return std::make_unique<FontFace>(Token{}, library, face);
}

FontFace::~FontFace() {
    // The face goes first, since it belongs to the library.
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
}

// The returned slot belongs to the face and is overwritten by the next glyph loaded.
FT_GlyphSlot FontFace::Render(char32_t character, int pixelSize) {
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
    const FT_UInt index = FT_Get_Char_Index(face_, character);
    if (index == 0 && character != U' ') {
        return nullptr;
    }
    if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER) != 0) {
        return nullptr;
    }
    return face_->glyph;
}

void FontFace::Metrics(int pixelSize, float& lineHeight, float& ascender) {
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
    // FreeType gives these in 64ths of a pixel, so 1216 becomes 19.
    lineHeight = static_cast<float>(face_->size->metrics.height) / 64.0f;
    ascender = static_cast<float>(face_->size->metrics.ascender) / 64.0f;
}

}  // namespace engine::gl
