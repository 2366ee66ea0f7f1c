#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace VellFramework {

// What both storages share: reading the configuration text asset, regenerating it from its workbook
// when it is missing.
class JsonVBase {
public:
    virtual ~JsonVBase() = default;

protected:
    // The parsed configuration at `jsonPath`. Throws std::runtime_error when there is none even after
    // regeneration, nlohmann::json::exception when its text is not JSON.
    virtual nlohmann::json OnlyReaderJson(const std::string& jsonPath);

    // Compact JSON text of a value.
    static std::string Serialise(const nlohmann::json& value);
};

}  // namespace VellFramework
