#pragma once

#include "src/data/i_json_v.h"
#include "src/data/json_v_base.h"

namespace VellFramework {

// Keeps the player's data sets as texts in the preference store, keyed by their path.
class JsonInIos : public JsonVBase, public IJsonV {
public:
    using IJsonV::ReaderConfig;
    using IJsonV::ReaderData;
    using IJsonV::WriterJson;

    void ReaderConfig(const std::string& jsonPath, const JsonMapping& map) override;
    // A stored text that cannot be read is deleted and seeded again from the configuration once; a
    // configuration that does not map either reaches the caller.
    void ReaderData(const std::string& jsonPath, const JsonMapping& map) override;
    bool WriterJson(const nlohmann::json& list, const std::string& jsonPath) override;

private:
    void ReadStored(const std::string& jsonPath, const JsonMapping& map);
};

}  // namespace VellFramework
