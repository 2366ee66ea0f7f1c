/*
 * Builds a JSON document that leads from each record value back to its cell: a table of column
 * letters, then one object per record, both filled in the order of the fields.
 */
#include "src/data/sheet_cells.h"

#include <nlohmann/json.hpp>

namespace VellFramework {

std::string SheetCellsJson(const engine::xlsx::Sheet& sheet, const std::vector<RecordField>& fields,
                           int records) {
    nlohmann::ordered_json columns = nlohmann::ordered_json::object();
    for (const RecordField& field : fields) {
        columns[field.node->columnName] = engine::xlsx::ColumnLetters(field.node->column);
    }
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    // Rows 1 and 2 hold types and names, so records = 2 visits rows 3 and 4, and 0 leaves an empty
    // array.
    for (int row = 3; row < 3 + records; ++row) {
        const engine::xlsx::Sheet::RowCells cells = sheet.Row(row);
        nlohmann::ordered_json record = nlohmann::ordered_json::object();
        for (const RecordField& field : fields) {
            // Each inner pair starts with a string, so the JSON library makes an object of the
            // braces, not an array.
            record[field.node->columnName] = {{"cell", engine::xlsx::CellReference(row, field.node->column)},
                                              {"text", std::string(cells.CellText(field.node->column))}};
        }
        rows.push_back(std::move(record));
    }
    const nlohmann::ordered_json document = {
        {"sheet", sheet.Name()}, {"columns", columns}, {"records", rows}};
    // Texts the converter has checked are UTF-8 still pass through: a bad byte becomes U+FFFD, never a throw.
    return document.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace VellFramework
