// Stands in for the browser's own store until it is built: the page keeps its preferences for the visit.
#include "engine/log/log.h"
#include "engine/prefs/memory_preference_store.h"

namespace engine {

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path&) {
    LogWarning("Preferences are kept in memory only and will not be saved in this page");
    return std::make_unique<MemoryPreferenceStore>();
}

}  // namespace engine
