#include "engine/gl/texture_cache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::gl {
namespace {

constexpr int kDotSide = 32;

// Alpha falls in a straight line from the centre to 0 at the rim; a corner lies about 1.41 radii
// out, so the clamp keeps its alpha from going negative. The colour stays white throughout, so
// filtering brings in no dark fringe.
std::vector<std::uint8_t> DotPixels() {
    std::vector<std::uint8_t> pixels(kDotSide * kDotSide * 4, 255);
    const float centre = (kDotSide - 1) * 0.5f;
    for (int y = 0; y < kDotSide; ++y) {
        for (int x = 0; x < kDotSide; ++x) {
            const float distance = std::hypot(x - centre, y - centre) / centre;
            const float alpha = std::clamp(1.0f - distance, 0.0f, 1.0f);
            pixels[(y * kDotSide + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    return pixels;
}

enum class Mipmaps { None, Made };

// The next smaller mipmap of an RGBA picture: each pixel the mean of the 2 x 2 of `pixels` under it (an odd
// last row or column counted twice), its colour weighted by their alpha, so that the colour of clear pixels
// (often black) does not darken the edges.
std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& pixels, int width, int height) {
    const int w = std::max(width / 2, 1);
    const int h = std::max(height / 2, 1);
    std::vector<std::uint8_t> half(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int sum[3] = {0, 0, 0};
            int alpha = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const int sx = std::min(x * 2 + dx, width - 1);
                    const int sy = std::min(y * 2 + dy, height - 1);
                    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(sy) * width + sx) * 4];
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += p[c] * p[3];
                    }
                    alpha += p[3];
                }
            }
            std::uint8_t* out = &half[(static_cast<std::size_t>(y) * w + x) * 4];
            for (int c = 0; c < 3; ++c) {
                out[c] = static_cast<std::uint8_t>(alpha > 0 ? (sum[c] + alpha / 2) / alpha : 0);
            }
            out[3] = static_cast<std::uint8_t>((alpha + 2) / 4);
        }
    }
    return half;
}

// Linear sampling, clamped at the edges, as every texture here is read; `minFilter` for drawing smaller.
void SetSampling(GLint minFilter) {
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Upload(GLuint texture, int width, int height, std::span<const std::uint8_t> pixels, int bytesPerPixel,
            GLint internalFormat, GLenum format, Mipmaps mipmaps = Mipmaps::None) {
    // GL's first row is the bottom one.
    const std::size_t row = static_cast<std::size_t>(width) * static_cast<std::size_t>(bytesPerPixel);
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    }
    BindTexture(GL_TEXTURE_2D, texture);
    PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    TexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, flipped.data());
    if (mipmaps == Mipmaps::Made) {
        std::vector<std::uint8_t> level = std::move(flipped);
        for (int w = width, h = height, index = 1; w > 1 || h > 1; ++index) {
            level = HalfSize(level, w, h);
            w = std::max(w / 2, 1);
            h = std::max(h / 2, 1);
            TexImage2D(GL_TEXTURE_2D, index, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, level.data());
        }
    }
    SetSampling(mipmaps == Mipmaps::Made ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
}

}  // namespace

void UploadRgba(GLuint texture, int width, int height, std::span<const std::uint8_t> pixels) {
    Upload(texture, width, height, pixels, 4, GL_RGBA8, GL_RGBA);
}

void AllocateCoverage(GLuint texture, int side) {
    BindTexture(GL_TEXTURE_2D, texture);
    if constexpr (kHasTextureSwizzle) {
        const std::vector<std::uint8_t> clear(static_cast<std::size_t>(side) * static_cast<std::size_t>(side),
                                              0);
        TexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, clear.data());
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    } else {
        // White with the coverage as alpha, what the swizzle above makes of one channel; cleared by the
        // browser, so no pixels need to go.
        static_assert(kClearsNewTextures || kHasTextureSwizzle);
        TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    SetSampling(GL_LINEAR);
}

void UploadCoverageArea(GLuint texture, int side, std::span<const std::uint8_t> coverage, PixelArea area) {
    if (area.Empty()) {
        return;
    }
    // GL's first row is the bottom one: the area's rows go bottom first, and start that far from the bottom.
    const int bytesPerPixel = kHasTextureSwizzle ? 1 : 4;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(area.width) *
                                   static_cast<std::size_t>(area.height) *
                                   static_cast<std::size_t>(bytesPerPixel));
    std::size_t at = 0;
    for (int row = area.y + area.height - 1; row >= area.y; --row) {
        const std::size_t from =
            static_cast<std::size_t>(row) * static_cast<std::size_t>(side) + static_cast<std::size_t>(area.x);
        for (int column = 0; column < area.width; ++column) {
            const std::uint8_t value = coverage[from + static_cast<std::size_t>(column)];
            if constexpr (kHasTextureSwizzle) {
                rows[at++] = value;
            } else {
                rows[at++] = 255;
                rows[at++] = 255;
                rows[at++] = 255;
                rows[at++] = value;
            }
        }
    }
    BindTexture(GL_TEXTURE_2D, texture);
    PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    TexSubImage2D(GL_TEXTURE_2D, 0, area.x, side - area.y - area.height, area.width, area.height,
                  kHasTextureSwizzle ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
}

TextureCache::TextureCache() : white_(MakeTexture()), dot_(MakeTexture()) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    UploadRgba(white_.Id(), 1, 1, white);
    UploadRgba(dot_.Id(), kDotSide, kDotSide, DotPixels());
}

GLuint TextureCache::Get(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite) {
        return White();
    }
    auto found = textures_.find(sprite.get());
    if (found != textures_.end() && found->second.sprite.lock() == sprite) {
        return found->second.texture.Id();
    }
    Entry entry{sprite, MakeTexture()};
    // Pictures drawn smaller than they are (bills far down the track, door pictures, the interface on
    // a small screen) read from a mipmap of their size: no shimmer, and fewer texels read per pixel.
    Upload(entry.texture.Id(), sprite->Width(), sprite->Height(), sprite->Pixels(), 4, GL_RGBA8, GL_RGBA,
           Mipmaps::Made);
    const GLuint id = entry.texture.Id();
    textures_.insert_or_assign(sprite.get(), std::move(entry));
    return id;
}

GLuint TextureCache::Atlas(const GlyphAtlas& atlas) {
    // A new entry starts at version -1, so an atlas that counts from 0 gets its first upload at
    // the next SyncAtlases.
    AtlasEntry& entry = atlases_[&atlas];
    if (!entry.texture) {
        entry.texture = MakeTexture();
    }
    return entry.texture.Id();
}

void TextureCache::SyncAtlases() {
    for (auto& [atlas, entry] : atlases_) {
        if (entry.version == atlas->Version()) {
            continue;
        }
        if (entry.generation != atlas->Generation()) {
            // New, or the atlas started over: clear, and every glyph it holds now is sent below.
            AllocateCoverage(entry.texture.Id(), atlas->Side());
            entry.generation = atlas->Generation();
        }
        UploadCoverageArea(entry.texture.Id(), atlas->Side(), atlas->Pixels(),
                           atlas->ChangedSince(entry.version));
        entry.version = atlas->Version();
    }
}

// This frees memory only; Get already recognises an entry whose sprite is gone.
void TextureCache::Prune() {
    std::erase_if(textures_, [](const auto& item) { return item.second.sprite.expired(); });
}

}  // namespace engine::gl
