#pragma once

#include <stdexcept>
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
// A list is never empty: a row with a list column is always a record.
constexpr bool IsList(ExcelType type) {
    return type >= ExcelType::StringList && type <= ExcelType::BoolList;
}

// What goes around and between the elements of a list: compact by default.
struct ListLayout {
    std::string open = "[";
    std::string separator = ",";
    std::string close = "]";

    // As ParseToJson lays out a list that is a member at `depth`.
    static ListLayout Indented(int depth);
};

// A cell whose text cannot go into the JSON as it is: a text that is not UTF-8, or a whole number too
// large for the workbook to have kept it exactly in a "long" column. The message says why; whoever knows
// the cell adds where.
class CellRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Appends the compact JSON of one cell's typed value to `out` (ParseValue gives the same value as a JSON
// object). Returns true when the value is empty: null or "". Throws CellRefused.
bool AppendExcelValue(const std::string& type, std::string_view input, std::string& out);
// The same with the type looked up beforehand and lists laid out by `lists`; `type` is used for the error
// line of an unknown type.
bool AppendExcelValue(ExcelType kind, const std::string& type, std::string_view input, std::string& out,
                      const ListLayout& lists);

// Appends `text` as a JSON string.
void AppendJsonString(std::string_view text, std::string& out);
bool IsValidUtf8(std::string_view text);

}  // namespace VellFramework
