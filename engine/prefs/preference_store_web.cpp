#include <memory>

#include "engine/prefs/browser_preference_store.h"
#include "engine/prefs/local_storage_web.h"
#include "engine/prefs/preference_store.h"

namespace engine {

// A page has no folder of its own: its store is the browser's local storage of the page's origin.
std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path&) {
    return BrowserPreferenceStore::Open(std::make_unique<LocalStorage>());
}

bool PreferenceStore::SetAside(const std::filesystem::path&) {
    LocalStorage storage;
    return BrowserPreferenceStore::SetAside(storage);
}

}  // namespace engine
