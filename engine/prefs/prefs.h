#pragma once

#include <string>
#include <string_view>

namespace engine {

// Gameplay's view of the current preference store (PreferenceStore::Current()):
//   engine::Prefs::GetInt("Level", 1)
// Without a store, reads give the default and writes log an error and return false.
class Prefs {
public:
    Prefs() = delete;

    static int GetInt(std::string_view key, int defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool SetInt(std::string_view key, int value);
    static bool SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    // Asks the store to make every write so far safe from a power loss; returns at once.
    static void Sync();
};

}  // namespace engine
