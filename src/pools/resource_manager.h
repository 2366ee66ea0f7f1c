#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/asset_catalog.h"

namespace VellFramework {

// How a loader reaches the asset catalog for one asset type.
struct AssetLoader {
    std::function<std::shared_ptr<void>(engine::AssetCatalog&, const std::string&)> cached;
    std::function<std::shared_ptr<void>(engine::AssetCatalog&, const std::string&)> fresh;

    template <engine::Asset T>
    static const AssetLoader& For() {
        static const AssetLoader loader{
            [](engine::AssetCatalog& catalog, const std::string& key) { return catalog.Load<T>(key); },
            [](engine::AssetCatalog& catalog, const std::string& key) { return catalog.LoadFresh<T>(key); }};
        return loader;
    }
};

// A way of loading assets by path. Loads are synchronous; an empty result means there is none.
class IResourceManager {
public:
    virtual ~IResourceManager() = default;

    // Assets this loader has loaded, by path, so that they can be unloaded.
    std::map<std::string, std::shared_ptr<void>> resourcesDic;

    template <engine::Asset T>
    std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(Fetch(path, AssetLoader::For<T>()));
    }
    virtual void UnLoad(const std::string& path) = 0;

protected:
    virtual std::shared_ptr<void> Fetch(const std::string& path, const AssetLoader& loader) = 0;

    // The catalog of the running app.
    static engine::AssetCatalog* Catalog() { return engine::AssetCatalog::Current(); }
};

// Reads the read-only resources folder afresh on every load and records the first asset of each path.
class VResource final : public IResourceManager {
public:
    void UnLoad(const std::string& path) override;

protected:
    std::shared_ptr<void> Fetch(const std::string& path, const AssetLoader& loader) override;
};

// Loads through the asset catalog, where the path is the asset's key. Records nothing and unloads
// nothing: the catalog keeps what it loaded for the whole run.
class VAssetBundle final : public IResourceManager {
public:
    void UnLoad(const std::string&) override {}

protected:
    std::shared_ptr<void> Fetch(const std::string& path, const AssetLoader& loader) override;
};

}  // namespace VellFramework
