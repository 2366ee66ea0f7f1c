#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/common/current_scope.h"

namespace engine {

// Saved values by key: each key holds either an int or a string. Reading a key that is absent or holds
// the other type gives the caller's default. Writes report whether they were stored; a failed write is
// logged by the store, never thrown.
class PreferenceStore {
public:
    static constexpr std::string_view kFileName = "prefs.db";

    virtual ~PreferenceStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
    // Writing the other type replaces the key's value.
    virtual bool SetInt(std::string_view key, int value) = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    // Deleting an absent key succeeds.
    virtual bool DeleteKey(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;

    // Asks for every write so far to be made safe from a power loss, without waiting for the disk.
    // Writes are kept through a killed process without it; the game asks at the points a player would
    // hate to replay (a level won, a setting changed), and closing the store does it too.
    virtual void Sync() {}

    using Value = std::variant<int, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;
    // Every stored key with its value, in key order: for state dumps and tools, not for gameplay.
    virtual Values Entries() const = 0;

    // Gives `key` its new value in `values`, or takes it out when `value` is none (a deleted key).
    static void Apply(Values& values, std::string_view key, const std::optional<Value>& value) {
        if (value) {
            values.insert_or_assign(std::string(key), *value);
        } else if (const auto found = values.find(key); found != values.end()) {
            values.erase(found);
        }
    }

    // The file store `prefs.db` in `folder` (created when missing). A file that is not a store of ours
    // is moved aside as `prefs.db.corrupt-<UTC time>` with an error and a fresh store replaces it. A
    // file that can be read but not written gives a warning and a store in memory that starts from its
    // values; a folder that cannot be written gives a warning and an empty store in memory.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& folder);

    // For a fresh start: moves the store in `folder` aside as `prefs.db.before-fresh-<UTC time>` (in the
    // browser the saved text to `room-runner:prefs.before-fresh-<UTC time>`), so that the next Open
    // starts from the defaults and nothing saved is lost. True when there was nothing to move or it was
    // moved; false, with a warning, when it is still where it was (the caller then keeps to memory).
    static bool SetAside(const std::filesystem::path& folder);

    // The store gameplay reads through `Prefs`; null when none is installed.
    static PreferenceStore* Current() { return current_; }
    static void SetCurrent(PreferenceStore* store) { current_ = store; }

    // Installs a store as current for its lifetime, then puts back the one before.
    using Scope = CurrentScope<PreferenceStore>;

private:
    static inline PreferenceStore* current_ = nullptr;
};

}  // namespace engine
