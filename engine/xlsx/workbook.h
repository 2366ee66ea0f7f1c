#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::xlsx {

class SheetBuilder;
class ZipArchive;

// A workbook that cannot be read: not a zip, a missing or malformed part, or a member too large to trust.
class WorkbookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SharedStrings;

// The cells of one sheet as text, kept sparse: only cells with text are stored, in one buffer.
class Sheet {
public:
    // Where a cell's text is: in the sheet's own buffer, or (kShared set in `length`) in the shared
    // strings of the workbook. Texts come from parts of at most 1 GiB, so 32 bits address them.
    struct Cell {
        static constexpr std::uint32_t kShared = 1u << 31;
        int row = 0;
        int column = 0;
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };

    // The cells of one row, for reading several of its columns.
    class RowCells {
    public:
        std::string_view CellText(int column) const {
            const Cell* cell = std::lower_bound(begin_, end_, column,
                                                [](const Cell& c, int wanted) { return c.column < wanted; });
            if (cell == end_ || cell->column != column) {
                return {};
            }
            const char* text = (cell->length & Cell::kShared) ? shared_ : own_;
            return {text + cell->offset, cell->length & ~Cell::kShared};
        }

    private:
        friend class Sheet;
        const Cell* begin_ = nullptr;
        const Cell* end_ = nullptr;
        const char* own_ = nullptr;
        const char* shared_ = nullptr;
    };

    const std::string& Name() const { return name_; }
    // Used range from the cells present; 0 for a sheet without cells.
    int LastRow() const { return lastRow_; }
    int LastColumn() const { return lastColumn_; }
    RowCells Row(int row) const;
    // Text of the cell at (row, column), both from 1: empty for an absent cell, "True"/"False" for
    // booleans, shortest decimal form for numbers.
    std::string_view CellText(int row, int column) const { return Row(row).CellText(column); }

private:
    friend class SheetBuilder;

    std::string name_;
    int lastRow_ = 0;
    int lastColumn_ = 0;
    std::vector<Cell> cells_;               // ascending by row, then column
    std::vector<std::uint32_t> rowStarts_;  // index row: the first cell of that row or a later one
    std::string text_;
    std::shared_ptr<const SharedStrings> shared_;
};

// What one workbook may hold, so that a small file cannot take memory without bound.
struct WorkbookLimits {
    std::size_t sheets = 4096;
    std::size_t cellsPerSheet = std::size_t{1} << 23;
    std::size_t sharedStrings = std::size_t{1} << 23;
};

// "B" for column 2, "AA" for column 27.
inline std::string ColumnLetters(int column) {
    std::string letters;
    for (; column > 0; column = (column - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
    }
    return letters;
}

// "B7" for row 7, column 2.
inline std::string CellReference(int row, int column) {
    return ColumnLetters(column) + std::to_string(row);
}

// The most characters one cell's text may have, as spreadsheet programs allow.
inline constexpr std::size_t kMaxCellCharacters = 32767;

// Opens a .xlsx file read-only. Sheets are parsed when asked for, one at a time.
class Workbook {
public:
    // Throws WorkbookError naming the reason, also for a workbook beyond `limits` or with a cell text of
    // more than kMaxCellCharacters.
    static Workbook Open(const std::filesystem::path& file, const WorkbookLimits& limits = {});

    Workbook(Workbook&&) noexcept;
    Workbook& operator=(Workbook&&) noexcept;
    ~Workbook();

    // Names in workbook order.
    const std::vector<std::string>& SheetNames() const { return sheetNames_; }
    // Throws WorkbookError when the sheet's part is missing or malformed. `readAhead` inflates the part on a
    // second thread while its rows are read (for tools; the game keeps to one thread).
    Sheet LoadSheet(std::size_t index, bool readAhead = false) const;

private:
    explicit Workbook(std::unique_ptr<ZipArchive> archive);

    std::unique_ptr<ZipArchive> archive_;
    WorkbookLimits limits_;
    std::vector<std::string> sheetNames_;
    std::vector<std::string> sheetParts_;
    std::shared_ptr<const SharedStrings> sharedStrings_;
};

}  // namespace engine::xlsx
