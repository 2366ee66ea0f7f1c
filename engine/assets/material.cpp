/*
 * Reads a material from a JSON object field by field and refuses the whole file at the first
 * fault. Fields left out keep the defaults of a new Material. Helpers turn a JSON value into a
 * colour or a string, or give none, which LoadAsset answers with an error text. The sprite comes
 * through the same catalog, which keeps it, so materials naming one key share it.
 */
#include "engine/assets/material.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/assets/asset_catalog.h"
#include "engine/assets/file_bytes.h"
#include "engine/common/json_int.h"

namespace engine {
namespace {

using Json = nlohmann::json;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Takes a hex string or four numbers: [1, 0.5, 0, 1] is accepted, [1, 0.5, 0] is refused for its
// length and [255, 0, 0, 255] for its range.
std::optional<Color> ColorFrom(const Json& value) {
    if (value.is_string()) {
        return Color::FromHex(value.get<std::string>());
    }
    if (!value.is_array() || value.size() != 4) {
        return std::nullopt;
    }
    float channels[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!value[i].is_number()) {
            return std::nullopt;
        }
        channels[i] = value[i].get<float>();
        // Negated so that NaN, for which both comparisons are false, is refused as well.
        if (!(channels[i] >= 0.0f && channels[i] <= 1.0f)) {
            return std::nullopt;
        }
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// The type is tested first because get<std::string> throws on other types, and LoadAsset catches
// only around the parse.
std::optional<std::string> NonEmptyStringFrom(const Json& value) {
    if (!value.is_string() || value.get<std::string>().empty()) {
        return std::nullopt;
    }
    return value.get<std::string>();
}

// The library prefixes its messages with an internal code in brackets; the rest is what a person needs.
std::string WithoutExceptionCode(std::string_view message) {
    // "[x.101] bad" has "] " at index 6, so 8 characters go and "bad" is left. Text without such a
    // prefix comes back whole.
    if (message.starts_with('[')) {
        if (const std::size_t end = message.find("] "); end != std::string_view::npos) {
            message.remove_prefix(end + 2);
        }
    }
    return std::string(message);
}

}  // namespace

std::shared_ptr<Material> Material::LoadAsset(AssetCatalog& catalog, const std::filesystem::path& file,
                                              std::string_view key, std::string& error) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(file);
    if (!bytes) {
        error = "cannot be read";
        return nullptr;
    }
    Json root;
    // Malformed text becomes an error string here instead of leaving LoadAsset as an exception.
    try {
        root = Json::parse(bytes->begin(), bytes->end());
    } catch (const Json::exception& e) {
        error = "is not valid JSON (" + WithoutExceptionCode(e.what()) + ")";
        return nullptr;
    }
    if (!root.is_object()) {
        error = "must hold a JSON object";
        return nullptr;
    }

    auto material = std::make_shared<Material>();
    material->name = std::string(key);
    std::optional<std::string> textureKey;
    for (const auto& [field, value] : root.items()) {
        if (field == "color") {
            const std::optional<Color> color = ColorFrom(value);
            if (!color) {
                error = "field \"color\" must be \"#RRGGBBAA\" or [r, g, b, a] with each channel in 0..1";
                return nullptr;
            }
            material->color = *color;
        } else if (field == "texture") {
            // Only the key is kept for now; the sprite is loaded after the loop.
            textureKey = NonEmptyStringFrom(value);
            if (!textureKey) {
                error = "field \"texture\" must be a sprite key (a non-empty string)";
                return nullptr;
            }
        } else if (field == "renderQueue") {
            const std::optional<int> queue = JsonInt(value);
            if (!queue) {
                error = "field \"renderQueue\" must be an integer";
                return nullptr;
            }
            material->renderQueue = *queue;
        } else if (field == "shader") {
            std::optional<std::string> shader = NonEmptyStringFrom(value);
            if (!shader) {
                error = "field \"shader\" must be a non-empty string";
                return nullptr;
            }
            material->shader = std::move(*shader);
        } else {
            // Refused rather than ignored, so that a misspelt "colour" does not quietly leave the
            // default in place.
            error = "unknown field " + Quoted(field);
            return nullptr;
        }
    }

    // Loaded last, so that a material refused for another reason does not pull in its sprite.
    if (textureKey) {
        material->texture = catalog.Load<Sprite>(*textureKey);
        if (!material->texture) {
            // Load gives null for an absent and for a broken sprite alike, so the file is looked
            // up again just to choose the wording. A key that is not valid, such as "../Sofa",
            // also reads as "not found".
            const bool present =
                catalog.FileFor(*textureKey, Sprite::kFolder, Sprite::kExtension).has_value();
            error = "texture sprite " + Quoted(*textureKey) + (present ? " cannot be loaded" : " not found");
            return nullptr;
        }
    }
    return material;
}

}  // namespace engine
