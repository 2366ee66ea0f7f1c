/*
 * Chooses JsonInAndroid as the storage that JsonManager forwards to.
 */
#include "src/data/json_manager.h"

#include "src/data/json_in_android.h"

namespace VellFramework {

JsonManager::JsonManager() : jsonV(std::make_unique<JsonInAndroid>()) {}

}  // namespace VellFramework
