/*
 * Forwards gameplay's calls to the current store. The store is looked up at each call and never
 * kept, so installing another one takes effect from the next call on.
 */
#include "engine/prefs/prefs.h"

#include "engine/log/log.h"
#include "engine/prefs/preference_store.h"

namespace engine {
namespace {

// The action completes the message: "write" and the key Level give: cannot write "Level". The null
// it then returns stops the callers' `&&` before the store is used.
PreferenceStore* StoreFor(std::string_view action, std::string_view key) {
    PreferenceStore* store = PreferenceStore::Current();
    if (!store) {
        LogError("No preference store is installed; cannot " + std::string(action) + " \"" +
                 std::string(key) + "\"");
    }
    return store;
}

}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const PreferenceStore* store = PreferenceStore::Current();
    // A missing store is not logged here, unlike for writes, so the caller cannot tell it from an
    // absent key.
    return store ? store->GetInt(key, defaultValue) : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const PreferenceStore* store = PreferenceStore::Current();
    return store ? store->GetString(key, defaultValue) : std::string(defaultValue);
}

bool Prefs::SetInt(std::string_view key, int value) {
    PreferenceStore* store = StoreFor("write", key);
    // False means either that no store is installed or that the store refused the write.
    return store && store->SetInt(key, value);
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
    PreferenceStore* store = StoreFor("write", key);
    return store && store->SetString(key, value);
}

bool Prefs::HasKey(std::string_view key) {
    const PreferenceStore* store = PreferenceStore::Current();
    return store && store->HasKey(key);
}

bool Prefs::DeleteKey(std::string_view key) {
    PreferenceStore* store = StoreFor("delete", key);
    return store && store->DeleteKey(key);
}

bool Prefs::DeleteAll() {
    // Does its own check because the message of StoreFor names a key, and there is none here.
    PreferenceStore* store = PreferenceStore::Current();
    if (!store) {
        LogError("No preference store is installed; cannot delete every key");
    }
    return store && store->DeleteAll();
}

void Prefs::Sync() {
    if (PreferenceStore* store = PreferenceStore::Current()) {
        store->Sync();
    }
}

}  // namespace engine
