#pragma once

#include <string>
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

// Records of consecutive rows, each laid out as a member of the sheet's array of records (depth 1), parted
// by ",\n  ".
struct RecordRun {
    std::string text;
    int records = 0;
    int blankRow = 0;  // the row whose values were all empty, which ended the records; 0 when none
};

// Appends the records of rows `first` to `last` (excluded) to `run`, up to the first blank row.
void AppendRecords(const std::vector<RecordField>& fields, const engine::xlsx::Sheet& sheet, int first,
                   int last, RecordRun& run);

// The same record at depth 0, as the whole document.
std::string OneLevelOut(std::string_view record);

}  // namespace VellFramework
