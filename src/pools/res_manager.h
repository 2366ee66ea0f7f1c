#pragma once

#include <memory>
#include <string>

#include "src/core/singleton.h"
#include "src/pools/resource_manager.h"

namespace VellFramework {

// The one front through which the game loads assets by path.
class ResManager : public Singleton<ResManager> {
public:
    enum class LoadingMethod { Resources = 0, AssetBundle = 1 };

    template <engine::Asset T>
    std::shared_ptr<T> Load(const std::string& path) {
        return _res->Load<T>(path);
    }
    void UnLoad(const std::string& path) { _res->UnLoad(path); }

    // The loader the game uses: the asset catalog, by key.
    const LoadingMethod loadingMethod = LoadingMethod::AssetBundle;

    static std::unique_ptr<IResourceManager> MakeLoader(LoadingMethod method);

private:
    friend class SingletonCreator;
    ResManager();

    std::unique_ptr<IResourceManager> _res;
};

}  // namespace VellFramework
