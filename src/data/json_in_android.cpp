/*
 * Serves configurations straight from OnlyReaderJson and keeps one writable file per data set,
 * seeded from the configuration when a read finds no file.
 */
#include "src/data/json_in_android.h"

#include <filesystem>
#include <stdexcept>

#include "engine/platform/platform.h"
#include "src/data/io_extend.h"

namespace VellFramework {

std::string JsonInAndroid::DataFile(const std::string& jsonPath) {
    const engine::Platform* platform = engine::Platform::Current();
    if (!platform) {
        throw std::runtime_error("no data folder for " + jsonPath);
    }
    return (platform->DataFolder() / (jsonPath + ".json")).string();
}

void JsonInAndroid::ReaderConfig(const std::string& jsonPath, const JsonMapping& map) {
    map(OnlyReaderJson(jsonPath));
}

void JsonInAndroid::ReaderData(const std::string& jsonPath, const JsonMapping& map) {
    const std::string file = DataFile(jsonPath);
    if (!std::filesystem::exists(file)) {
        // A failed seeding write only returns false; the read below then throws because the file
        // is still absent.
        WriterJson(OnlyReaderJson(jsonPath), jsonPath);
    }
    map(nlohmann::json::parse(IOExtend::Read(file)));
}

bool JsonInAndroid::WriterJson(const nlohmann::json& list, const std::string& jsonPath) {
    try {
        // DataFile throws when there is no platform, so it is called inside the try to give false
        // too.
        return IOExtend::WriteOrCreat(DataFile(jsonPath), Serialise(list));
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace VellFramework
