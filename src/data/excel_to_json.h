#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "src/data/excel_column_node.h"

namespace VellFramework {

// A workbook the converter will not write: a cell that cannot go into the JSON, or more JSON than one
// workbook may make. The message names the sheet and the cell or row; no output has been written.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A sheet asked for by name that the workbook does not have; the message lists the sheets it has.
class MissingSheetError : public ConversionError {
public:
    using ConversionError::ConversionError;
};

struct ConversionOptions;

// Turns the sheets of a workbook (row 1 types, row 2 names, then one record per row) into indented JSON
// and a record script per table.
class ExcelToJson {
public:
    ExcelToJson() = delete;

    // Record scripts are C++ headers.
    static constexpr std::string_view kScriptExtension = ".h";

    // The most JSON one workbook may make, all its sheets together.
    static constexpr std::size_t kMaxJsonBytes = std::size_t{256} << 20;

    // Columns of the last sheet read.
    static inline std::vector<ExcelColumnNode> list_Entry;

    // Throws engine::xlsx::WorkbookError for a workbook that cannot be read and ConversionError for one
    // that is refused (nothing is written then), and the failure of a write. A missing workbook is only
    // logged.
    static void ExcelToJsonConvertor(const std::string& excelPath, const std::string& jsonPath,
                                     const std::string& scriptPath, bool isCreatJson, bool isCreatScript,
                                     const std::optional<std::string>& jsonFileName);
    // The same with up to `threads` threads (more than 1 only in tools: the game keeps to one thread) and
    // at most `maxJsonBytes` of JSON.
    static void ExcelToJsonConvertor(const std::string& excelPath, const std::string& jsonPath,
                                     const std::string& scriptPath, bool isCreatJson, bool isCreatScript,
                                     const std::optional<std::string>& jsonFileName, unsigned threads,
                                     std::size_t maxJsonBytes = kMaxJsonBytes);
    // The same with the choices of ConversionOptions.
    static void ExcelToJsonConvertor(const std::string& excelPath, const std::string& jsonPath,
                                     const std::string& scriptPath, bool isCreatJson, bool isCreatScript,
                                     const std::optional<std::string>& jsonFileName,
                                     const ConversionOptions& options);
    // Writes ParseToJson(data) to path/name.json.
    static void WriteJson(const std::string& path, const std::string& name, const std::string& data);
    // Compact JSON laid out one value per line, two spaces per depth.
    static std::string ParseToJson(const std::string& str);

    // The typed value of one cell; null when a scalar does not parse or the type is unknown.
    static void ParseValue(const std::string& type, const std::string& input, nlohmann::ordered_json& value);
    // `num` times two spaces.
    static std::string getSpace(int num);
    // Writes the record script of `context` to `path`; the record is named by the file name.
    static void CreatScripts(const std::vector<ExcelColumnNode>& context, const std::string& path);
};

// What a tool may ask of the converter beyond what the game asks.
struct ConversionOptions {
    unsigned threads = 1;
    std::size_t maxJsonBytes = ExcelToJson::kMaxJsonBytes;
    // Converts this sheet alone (a leading "~" does not skip it); throws MissingSheetError when the
    // workbook has no sheet of that name.
    std::optional<std::string> sheet;
    // Also writes NAME.cells.json beside the JSON: the cell of every value (SheetCellsJson).
    bool cells = false;
};

}  // namespace VellFramework
