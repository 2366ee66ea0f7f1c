/*
 * Loads a configuration as a text asset and parses it. When the asset is missing, its workbook is
 * converted into the data folder's Resources tree and the asset is loaded once more.
 */
#include "src/data/json_v_base.h"

#include <filesystem>
#include <stdexcept>

#include "engine/app/platform.h"
#include "engine/assets/text_asset.h"
#include "engine/log/log.h"
#include "src/data/excel_to_json.h"
#include "src/pools/res_manager.h"

namespace VellFramework {
namespace {

std::shared_ptr<engine::TextAsset> LoadText(const std::string& jsonPath) {
    return ResManager::VInstance()->Load<engine::TextAsset>(jsonPath);
}

// The workbook a data set comes from is named by the path before its first "_".
void Regenerate(const std::string& jsonPath) {
    const engine::Platform* platform = engine::Platform::Current();
    if (!platform) {
        throw std::runtime_error("no platform to regenerate " + jsonPath);
    }
    const std::filesystem::path path(jsonPath);
    // "Item/Level_Easy" reads "Item/Level.xlsx" and passes on the stem "Level_Easy"; without an
    // underscore find gives npos and substr keeps the whole path.
    const std::string workbook = jsonPath.substr(0, jsonPath.find('_')) + ".xlsx";
    const std::filesystem::path excelPath = platform->StreamingAssetsFolder() / workbook;
    const std::filesystem::path outputFolder = platform->DataFolder() / "Resources" / path.parent_path();
    engine::Log(outputFolder.string());
    ExcelToJson::ExcelToJsonConvertor(excelPath.string(), outputFolder.string(), "", true, false,
                                      path.stem().string());
}

}  // namespace

nlohmann::json JsonVBase::OnlyReaderJson(const std::string& jsonPath) {
    std::shared_ptr<engine::TextAsset> text = LoadText(jsonPath);
    engine::Log(jsonPath);
    if (!text) {
        Regenerate(jsonPath);
    }
    // Picks up the asset a regeneration has just made; it can still be null when the conversion
    // made none for this path.
    text = LoadText(jsonPath);
    if (!text) {
        throw std::runtime_error("Not find " + jsonPath);
    }
    return nlohmann::json::parse(text->text);
}

std::string JsonVBase::Serialise(const nlohmann::json& value) {
    // Bytes that are not UTF-8 become the replacement character; the default handler would throw
    // instead.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace VellFramework
