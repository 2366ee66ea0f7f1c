#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/prefs/preference_store.h"

namespace engine {

// A store that forgets everything when it goes: for tests, and for a store file or data folder that cannot
// be written.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    MemoryPreferenceStore() = default;
    // Starts from saved values, e.g. those of a file that cannot be written.
    explicit MemoryPreferenceStore(std::map<std::string, Value, std::less<>> values)
        : values_(std::move(values)) {}

    int GetInt(std::string_view key, int defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    bool SetInt(std::string_view key, int value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    std::map<std::string, Value, std::less<>> Entries() const override { return values_; }

private:
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
