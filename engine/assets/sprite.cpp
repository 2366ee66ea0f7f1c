/*
 * Makes sprites from pixels in memory or from a PNG file. Either way the pixel buffer is moved
 * into the sprite, not copied.
 */
#include "engine/assets/sprite.h"

#include <optional>
#include <utility>

#include "engine/assets/file_bytes.h"
#include "engine/assets/png.h"

namespace engine {

// Public so that std::make_shared can reach it, yet the private Token type keeps outside code from
// naming the argument it needs.
Sprite::Sprite(Token, std::string name, int width, int height, std::vector<std::uint8_t> pixels)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(pixels)) {}

std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, int width, int height,
                                           std::vector<std::uint8_t> pixels) {
    // The sides are tested first, so a negative one never reaches the unsigned product.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return nullptr;
    }
    return std::make_shared<Sprite>(Token{}, std::move(name), width, height, std::move(pixels));
}

std::shared_ptr<Sprite> Sprite::LoadAsset(AssetCatalog&, const std::filesystem::path& file,
                                          std::string_view key, std::string& error) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(file);
    if (!bytes) {
        error = "cannot be read";
        return nullptr;
    }
    // DecodePng fills `error` itself and sizes its buffer to width * height * 4, so the size is
    // not checked again.
    std::optional<PngImage> image = DecodePng(*bytes, error);
    if (!image) {
        return nullptr;
    }
    return std::make_shared<Sprite>(Token{}, std::string(key), image->width, image->height,
                                    std::move(image->rgba));
}

}  // namespace engine
