#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::xlsx {

class SheetBuilder;
class ZipArchive;

// A workbook that cannot be read: not a zip, a missing or malformed part, or a member too large to trust.
class WorkbookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The cells of one sheet as text, kept sparse by row.
class Sheet {
public:
    struct Cell {
        int column = 0;
        std::string text;
    };

    const std::string& Name() const { return name_; }
    // Used range from the cells present; 0 for a sheet without cells.
    int LastRow() const { return lastRow_; }
    int LastColumn() const { return lastColumn_; }
    // Text of the cell at (row, column), both from 1: empty for an absent cell, "True"/"False" for
    // booleans, shortest decimal form for numbers.
    const std::string& CellText(int row, int column) const;

private:
    friend class SheetBuilder;

    std::string name_;
    int lastRow_ = 0;
    int lastColumn_ = 0;
    std::vector<std::vector<Cell>> rows_;  // index row - 1; cells in ascending column order
};

// Opens a .xlsx file read-only. Sheets are parsed when asked for, one at a time.
class Workbook {
public:
    // Throws WorkbookError naming the reason.
    static Workbook Open(const std::filesystem::path& file);

    Workbook(Workbook&&) noexcept;
    Workbook& operator=(Workbook&&) noexcept;
    ~Workbook();

    // Names in workbook order.
    const std::vector<std::string>& SheetNames() const { return sheetNames_; }
    // Throws WorkbookError when the sheet's part is missing or malformed.
    Sheet LoadSheet(std::size_t index) const;

private:
    explicit Workbook(std::unique_ptr<ZipArchive> archive);

    std::unique_ptr<ZipArchive> archive_;
    std::vector<std::string> sheetNames_;
    std::vector<std::string> sheetParts_;
    std::vector<std::string> sharedStrings_;
};

}  // namespace engine::xlsx
