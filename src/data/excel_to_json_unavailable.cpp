#include "engine/log/log.h"
#include "src/data/excel_to_json.h"

namespace VellFramework {

// The page reads only the JSON made from the workbooks; a data set missing from it stays missing.
void ExcelToJson::ExcelToJsonConvertor(const std::string& excelPath, const std::string&, const std::string&,
                                       bool, bool, const std::optional<std::string>&) {
    engine::LogError("Workbook " + excelPath + " is not read in the browser; its JSON is missing");
}

}  // namespace VellFramework
