#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xlsx/workbook.h"
#include "src/data/excel_column_node.h"
#include "src/data/excel_value.h"

namespace VellFramework {

// A column that goes into the records: the leftmost of its name and not ignored.
struct RecordField {
    const ExcelColumnNode* node;
    ExcelType type;
    std::string key;  // "name": as JSON
};

std::vector<RecordField> RecordFields(const std::vector<ExcelColumnNode>& columns);

// The bytes of JSON the records of one workbook may still make, shared by the threads that lay them out.
class JsonBudget {
public:
    explicit JsonBudget(std::size_t limit) : limit_(limit), left_(limit) {}

    std::size_t Limit() const { return limit_; }
    std::size_t Left() const { return left_.load(std::memory_order_relaxed); }
    // Takes `bytes` of what is left; false (taking nothing) when there are not that many.
    bool Take(std::size_t bytes);

private:
    std::size_t limit_;
    std::atomic<std::size_t> left_;
};

// Throws ConversionError naming the sheet and `place` ("cell B7", "row 12").
[[noreturn]] void Refuse(const engine::xlsx::Sheet& sheet, const std::string& place,
                         const std::string& reason);
// "256 MiB", or a count of bytes.
std::string ByteCount(std::size_t bytes);

// A lower bound on the JSON of one record of `fields`, with its separator.
std::size_t MinimalRecordBytes(const std::vector<RecordField>& fields);

// Records of consecutive rows, each laid out as a member of the sheet's array of records (depth 1), parted
// by ",\n  ".
struct RecordRun {
    std::string text;
    int records = 0;
    int blankRow = 0;  // the row whose values were all empty, which ended the records; 0 when none
};

// Appends the records of rows `first` to `last` (excluded) to `run`, up to the first blank row, taking
// their bytes from `budget`. Throws ConversionError for a cell that cannot be written and when the budget
// runs out.
void AppendRecords(const std::vector<RecordField>& fields, const engine::xlsx::Sheet& sheet, int first,
                   int last, RecordRun& run, JsonBudget& budget);

// The same record at depth 0, as the whole document.
std::string OneLevelOut(std::string_view record);

}  // namespace VellFramework
