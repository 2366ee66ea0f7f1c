/*
 * Creates render textures, either directly or from a small JSON description, and accepts their
 * pixels. Both ways in pass through Create, so an existing texture has sides within the limit.
 */
#include "engine/render/render_texture.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/assets/file_bytes.h"

namespace engine {
namespace {

using Json = nlohmann::json;

bool ValidSide(long long side) {
    return side >= 1 && side <= RenderTexture::kMaxSide;
}

std::optional<int> SideFrom(const Json& value) {
    // The range is checked before narrowing to int: 4294967552 would otherwise shrink to 256 and
    // pass. A fraction such as 256.0 is refused too.
    if (!value.is_number_integer() || !ValidSide(value.get<long long>())) {
        return std::nullopt;
    }
    return static_cast<int>(value.get<long long>());
}

}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::Create(std::string name, int width, int height) {
    if (!ValidSide(width) || !ValidSide(height)) {
        return nullptr;
    }
    // make_shared needs a public constructor; the private Token type keeps outside code from
    // naming what it takes.
    return std::make_shared<RenderTexture>(Token{}, std::move(name), width, height);
}

RenderTexture::RenderTexture(Token, std::string name, int width, int height)
    : name_(std::move(name)), width_(width), height_(height) {}

bool RenderTexture::SetPixels(std::vector<std::uint8_t> pixels) {
    // A 256 x 256 texture takes exactly 262144 bytes; on a mismatch the earlier pixels stay.
    if (pixels.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
        return false;
    }
    pixels_ = std::move(pixels);
    return true;
}

std::shared_ptr<RenderTexture> RenderTexture::LoadAsset(AssetCatalog&, const std::filesystem::path& file,
                                                        std::string_view key, std::string& error) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(file);
    if (!bytes) {
        error = "cannot be read";
        return nullptr;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, tested next.
    const Json root = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "must hold a JSON object {\"width\": w, \"height\": h}";
        return nullptr;
    }
    // Both stay empty when missing or invalid, so one check below covers either case.
    std::optional<int> width;
    std::optional<int> height;
    for (const auto& [field, value] : root.items()) {
        if (field == "width") {
            width = SideFrom(value);
        } else if (field == "height") {
            height = SideFrom(value);
        } else {
            error = "unknown field \"" + field + "\"";
            return nullptr;
        }
    }
    if (!width || !height) {
        error = "needs \"width\" and \"height\", whole numbers from 1 to " + std::to_string(kMaxSide);
        return nullptr;
    }
    return Create(std::string(key), *width, *height);
}

}  // namespace engine
