/*
 * Stores each data set as one preference text. A read seeds a missing text from the configuration,
 * and a read that fails wipes the text and starts over.
 */
#include "src/data/json_in_ios.h"

#include "engine/prefs/prefs.h"

namespace VellFramework {

void JsonInIos::ReaderConfig(const std::string& jsonPath, const JsonMapping& map) {
    map(OnlyReaderJson(jsonPath));
}

void JsonInIos::ReadStored(const std::string& jsonPath, const JsonMapping& map) {
    std::string text = engine::Prefs::GetString(jsonPath, "");
    // An absent key and a stored empty text look alike here; both are seeded.
    if (text.empty()) {
        WriterJson(OnlyReaderJson(jsonPath), jsonPath);
        text = engine::Prefs::GetString(jsonPath, "");
    }
    map(nlohmann::json::parse(text));
}

void JsonInIos::ReaderData(const std::string& jsonPath, const JsonMapping& map) {
    try {
        // The try also covers `map`, which may therefore run twice for one read.
        ReadStored(jsonPath, map);
    } catch (const std::exception&) {
        // Retried once only: when the configuration itself does not map, every retry would fail alike.
        engine::Prefs::DeleteKey(jsonPath);
        ReadStored(jsonPath, map);
    }
}

bool JsonInIos::WriterJson(const nlohmann::json& list, const std::string& jsonPath) {
    return engine::Prefs::SetString(jsonPath, Serialise(list));
}

}  // namespace VellFramework
