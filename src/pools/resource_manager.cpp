/*
 * Fetches assets from the running app's catalog, freshly read or cached; without a catalog the
 * result is empty.
 */
#include "src/pools/resource_manager.h"

namespace VellFramework {

std::shared_ptr<void> VResource::Fetch(const std::string& path, const AssetLoader& loader) {
    engine::AssetCatalog* catalog = Catalog();
    std::shared_ptr<void> asset = catalog ? loader.fresh(*catalog, path) : nullptr;
    if (asset) {
        resourcesDic.try_emplace(path, asset);
    }
    return asset;
}

void VResource::UnLoad(const std::string& path) {
    // Drops only this loader's share; the asset lives on while others hold it.
    resourcesDic.erase(path);
}

std::shared_ptr<void> VAssetBundle::Fetch(const std::string& path, const AssetLoader& loader) {
    engine::AssetCatalog* catalog = Catalog();
    return catalog ? loader.cached(*catalog, path) : nullptr;
}

}  // namespace VellFramework
