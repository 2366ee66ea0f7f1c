#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>

#include "engine/assets/sprite.h"
#include "engine/gl/font.h"
#include "engine/gl/gl_handle.h"

namespace engine::gl {

// Uploads RGBA pixels (rows top to bottom) so that texture coordinate (0, 0) is the bottom left.
void UploadRgba(GLuint texture, int width, int height, std::span<const std::uint8_t> pixels);
// Makes a clear square texture of coverage, `side` pixels a side, sampled as white with the coverage as
// alpha (one byte a pixel where the driver can swizzle: a quarter of the memory of RGBA).
void AllocateCoverage(GLuint texture, int side);
// Sends `area` of a square picture of coverage (one byte a pixel, rows top to bottom) into the texture
// AllocateCoverage made for it, with (0, 0) at the bottom left as UploadRgba does.
void UploadCoverageArea(GLuint texture, int side, std::span<const std::uint8_t> coverage, PixelArea area);

// GPU copies of sprites, made on first use. Sprites never change their pixels, so a copy stays valid
// for as long as its sprite lives; copies of sprites that are gone are dropped by Prune.
class TextureCache {
public:
    TextureCache();

    // A plain white texel, for untextured surfaces.
    GLuint White() const { return white_.Id(); }
    // Soft round dot, for particles without a sprite.
    GLuint Dot() const { return dot_.Id(); }
    GLuint Get(const std::shared_ptr<Sprite>& sprite);
    // Whether the sprite's copy is made already.
    bool Has(const std::shared_ptr<Sprite>& sprite) const {
        const auto found = textures_.find(sprite.get());
        return found != textures_.end() && found->second.sprite.lock() == sprite;
    }
    // The texture of a glyph atlas; SyncAtlases sends it the glyphs added since, and only them, so a
    // new glyph or a new size of text costs its own pixels, not the whole atlas's.
    GLuint Atlas(const GlyphAtlas& atlas);
    void SyncAtlases();
    void Prune();

private:
    struct Entry {
        std::weak_ptr<Sprite> sprite;
        TextureHandle texture;
    };

    struct AtlasEntry {
        TextureHandle texture;
        int version = -1;
        int generation = -1;  // of the atlas, when the texture was last cleared
    };

    TextureHandle white_;
    TextureHandle dot_;
    std::map<const Sprite*, Entry> textures_;
    std::map<const GlyphAtlas*, AtlasEntry> atlases_;
};

}  // namespace engine::gl
