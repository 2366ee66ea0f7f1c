#pragma once

#include <string>
#include <vector>

#include "engine/xlsx/workbook.h"
#include "src/data/sheet_records.h"

namespace VellFramework {

// Where each value of the first `records` records of a sheet stands, for tools that name the cell of a
// value they refuse: {"sheet": NAME, "columns": {field: "B", ...}, "records": [{field: {"cell": "B7",
// "text": what the cell holds as typed}, ...}, ...]}. Record i stands in row 3 + i.
std::string SheetCellsJson(const engine::xlsx::Sheet& sheet, const std::vector<RecordField>& fields,
                           int records);

}  // namespace VellFramework
