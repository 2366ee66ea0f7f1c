#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/xlsx/shared_strings.h"
#include "engine/xlsx/workbook.h"

namespace engine::xlsx {

// The grid of a worksheet; a cell beyond it marks a corrupt part.
inline constexpr int kMaxRows = 1 << 20;
inline constexpr int kMaxColumns = 1 << 14;

// Appends the shortest decimal form of a stored number ("3", "3.5", "1e-05"), whole numbers up to 2^53 in
// full ("1000000000000000"); larger whole numbers and unparsable text as they are stored.
void AppendNumber(std::string_view raw, std::string& out);

// Collects cells in document order, placing those without a reference after their predecessor.
class SheetBuilder {
public:
    // The state after some cells, to take back a row that was read only in part.
    struct Mark {
        std::size_t cells = 0;
        std::size_t text = 0;
        int row = 0;
        int column = 0;
        int lastRow = 0;
        int lastColumn = 0;
        bool ordered = true;
    };

    // `part` names the sheet's part in errors; more than `maxCells` cells with text are refused.
    SheetBuilder(std::string name, std::shared_ptr<const SharedStrings> shared, std::string part,
                 std::size_t maxCells = WorkbookLimits{}.cellsPerSheet);

    // Room for the cells of a part of `size` bytes. Only address space: pages count once they are used.
    void Reserve(unsigned long long size);
    // `number` 0: the row after the previous one.
    void BeginRow(int number);
    // A cell with the type of its "t" attribute: `value` is the text of its last <v>, or of its runs for
    // an inline string. `reference` such as "B7"; anything else places the cell after the previous one.
    // Throws WorkbookError for a shared string that does not exist, a cell beyond the grid, a text of more
    // than kMaxCellCharacters and a cell beyond `maxCells`.
    void AddCell(std::string_view reference, std::string_view type, std::string_view value);
    Mark Save() const;
    void Restore(const Mark& mark);
    Sheet Finish();

private:
    void Place(std::string_view reference);
    void Store(std::uint32_t offset, std::uint32_t length, std::string_view text);
    [[noreturn]] void RefuseCell(const std::string& reason) const;

    Sheet sheet_;
    std::string part_;
    std::size_t maxCells_;
    int row_ = 0;
    int column_ = 0;
    bool ordered_ = true;
};

}  // namespace engine::xlsx
