#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace VellFramework {

// Maps a parsed JSON value onto the caller's type; throws (nlohmann::json::exception) when it does not fit.
using JsonMapping = std::function<void(const nlohmann::json&)>;

// A storage of JSON data sets. Reads hand the parsed text to `map`, so that a storage can react to a
// text that does not map to the caller's type.
class IJsonV {
public:
    virtual ~IJsonV() = default;

    // The read-only configuration at `jsonPath`.
    virtual void ReaderConfig(const std::string& jsonPath, const JsonMapping& map) = 0;
    // The player's writable copy, seeded from the configuration on first use.
    virtual void ReaderData(const std::string& jsonPath, const JsonMapping& map) = 0;
    // Replaces the player's copy; true on success.
    virtual bool WriterJson(const nlohmann::json& list, const std::string& jsonPath) = 0;

    template <class T>
    T ReaderConfig(const std::string& jsonPath) {
        T value{};
        ReaderConfig(jsonPath, [&value](const nlohmann::json& json) { value = json.get<T>(); });
        return value;
    }
    template <class T>
    T ReaderData(const std::string& jsonPath) {
        T value{};
        ReaderData(jsonPath, [&value](const nlohmann::json& json) { value = json.get<T>(); });
        return value;
    }
    template <class T>
    bool WriterJson(const T& list, const std::string& jsonPath) {
        try {
            return WriterJson(nlohmann::json(list), jsonPath);
        } catch (const nlohmann::json::exception&) {
            return false;
        }
    }
};

}  // namespace VellFramework
