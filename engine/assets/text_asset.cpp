/*
 * Reads a whole file, byte for byte, into a text asset named by its key.
 */
#include "engine/assets/text_asset.h"

#include <fstream>
#include <iterator>

namespace engine {

std::shared_ptr<TextAsset> TextAsset::LoadAsset(AssetCatalog&, const std::filesystem::path& file,
                                                std::string_view key, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    // An empty file is accepted and gives an empty text; reaching the end of the file does not
    // count as a failure.
    if (!in.is_open() || in.bad()) {
        error = "cannot be read";
        return nullptr;
    }
    auto asset = std::make_shared<TextAsset>();
    asset->name = std::string(key);
    asset->text = std::move(text);
    return asset;
}

}  // namespace engine
