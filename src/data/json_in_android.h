#pragma once

#include "src/data/i_json_v.h"
#include "src/data/json_v_base.h"

namespace VellFramework {

// Keeps the player's data sets as "<jsonPath>.json" files in the writable data folder.
class JsonInAndroid : public JsonVBase, public IJsonV {
public:
    using IJsonV::ReaderConfig;
    using IJsonV::ReaderData;
    using IJsonV::WriterJson;

    void ReaderConfig(const std::string& jsonPath, const JsonMapping& map) override;
    // Failures to read the file or to map its text reach the caller.
    void ReaderData(const std::string& jsonPath, const JsonMapping& map) override;
    // Never throws: a failed write gives false.
    bool WriterJson(const nlohmann::json& list, const std::string& jsonPath) override;

    static std::string DataFile(const std::string& jsonPath);
};

}  // namespace VellFramework
