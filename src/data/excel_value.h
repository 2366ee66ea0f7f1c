#pragma once

#include <string>
#include <string_view>

namespace VellFramework {

// The type names of row 1; Unknown for any other text.
enum class ExcelType {
    String,
    Int,
    Long,
    Float,
    Double,
    Bool,
    StringList,
    IntList,
    LongList,
    DoubleList,
    BoolList,
    Unknown
};
ExcelType ExcelTypeOf(const std::string& type);

// Appends the compact JSON of one cell's typed value to `out` (the converter's fast path; ParseValue
// gives the same value as a JSON object). Returns true when the value is empty: null or "".
bool AppendExcelValue(const std::string& type, std::string_view input, std::string& out);
// The same with the type looked up beforehand; `type` is used for the error line of an unknown type.
bool AppendExcelValue(ExcelType kind, const std::string& type, std::string_view input, std::string& out);

// Appends `text` as a JSON string.
void AppendJsonString(std::string_view text, std::string& out);

}  // namespace VellFramework
