/*
 * Holds preferences in one ordered map and never saves them. BrowserPreferenceStore also uses it
 * as the working copy behind its own reads and writes.
 */
#include "engine/prefs/memory_preference_store.h"

namespace engine {

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return defaultValue;
    }
    // Null when the key holds a string. Nothing is converted: a key holding the text "3" gives the
    // default here.
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : defaultValue;
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return std::string(defaultValue);
    }
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string(defaultValue);
}

bool MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    // Replaces an existing value even when its type changes, where emplace would keep the old one.
    values_.insert_or_assign(std::string(key), value);
    return true;
}

bool MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    return true;
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

bool MemoryPreferenceStore::DeleteKey(std::string_view key) {
    // Found first and erased by iterator, so that no std::string has to be built from the key.
    if (const auto found = values_.find(key); found != values_.end()) {
        values_.erase(found);
    }
    return true;
}

bool MemoryPreferenceStore::DeleteAll() {
    values_.clear();
    return true;
}

}  // namespace engine
