#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/sprite.h"
#include "engine/math/color.h"

namespace engine {

class AssetCatalog;

// How a surface is drawn. Read from a JSON object:
//   {"color": "#RRGGBBAA" or [r, g, b, a], "texture": "<sprite key>", "renderQueue": 2000, "shader":
//   "standard"}
// with every field optional. Unknown fields are refused so that a misspelt one does not pass unnoticed.
// The fields stay writable: the game recolours materials while it runs, and every holder sees the change.
struct Material {
    static constexpr std::string_view kFolder = "materials";
    static constexpr std::string_view kExtension = ".json";
    static constexpr int kDefaultRenderQueue = 2000;
    static constexpr std::string_view kDefaultShader = "standard";

    std::string name;  // the key it was loaded by
    Color color = Color::White();
    std::shared_ptr<Sprite> texture;  // the catalog's own sprite; none for an untextured material
    int renderQueue = kDefaultRenderQueue;
    std::string shader{kDefaultShader};

    static std::shared_ptr<Material> LoadAsset(AssetCatalog& catalog, const std::filesystem::path& file,
                                               std::string_view key, std::string& error);
};

}  // namespace engine
