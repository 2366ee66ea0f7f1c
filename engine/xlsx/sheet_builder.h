#pragma once

#include <string>

#include "engine/xlsx/workbook.h"

namespace engine::xlsx {

// Shortest decimal form of a stored number ("3", "3.5", "1e-05"); unparsable text is kept as it is.
std::string FormatNumber(const char* raw);

// Collects cells in document order, placing those without a reference after their predecessor.
class SheetBuilder {
public:
    explicit SheetBuilder(std::string name);

    // `number` 0: the row after the previous one.
    void BeginRow(int number);
    // `reference` such as "B7"; empty: the column after the previous cell.
    void AddCell(const char* reference, std::string text);
    Sheet Finish();

private:
    Sheet sheet_;
    int row_ = 0;
    int column_ = 0;
};

}  // namespace engine::xlsx
