#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AssetCatalog;

// A text shipped with the game, e.g. a JSON data set.
struct TextAsset {
    static constexpr std::string_view kFolder = "text";
    static constexpr std::string_view kExtension = ".json";

    std::string name;  // the key it was loaded by
    std::string text;

    static std::shared_ptr<TextAsset> LoadAsset(AssetCatalog& catalog, const std::filesystem::path& file,
                                                std::string_view key, std::string& error);
};

}  // namespace engine
