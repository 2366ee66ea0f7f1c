/*
 * Chooses the loader once, at construction.
 */
#include "src/pools/res_manager.h"

namespace VellFramework {

// loadingMethod is declared before _res, so it is set before MakeLoader reads it.
ResManager::ResManager() : _res(MakeLoader(loadingMethod)) {}

std::unique_ptr<IResourceManager> ResManager::MakeLoader(LoadingMethod method) {
    if (method == LoadingMethod::Resources) {
        return std::make_unique<VResource>();
    }
    return std::make_unique<VAssetBundle>();
}

}  // namespace VellFramework
