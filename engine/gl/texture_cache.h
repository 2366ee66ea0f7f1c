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
// Uploads one byte a pixel (rows top to bottom) the same way, sampled as white with the byte as alpha:
// a quarter of the memory of the same picture in RGBA.
void UploadCoverage(GLuint texture, int width, int height, std::span<const std::uint8_t> coverage);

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
    // The texture of a glyph atlas; its pixels are sent again by SyncAtlases once glyphs were added.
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
    };

    TextureHandle white_;
    TextureHandle dot_;
    std::map<const Sprite*, Entry> textures_;
    std::map<const GlyphAtlas*, AtlasEntry> atlases_;
};

}  // namespace engine::gl
