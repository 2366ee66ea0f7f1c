#include "engine/xlsx/sheet_builder.h"

#include <algorithm>

namespace engine::xlsx {

SheetBuilder::SheetBuilder(std::string name) {
    sheet_.name_ = std::move(name);
}

void SheetBuilder::BeginRow(int number) {
    row_ = number > 0 ? number : row_ + 1;
    column_ = 0;
}

void SheetBuilder::AddCell(const char* reference, std::string text) {
    int column = 0;
    const char* p = reference;
    for (; *p >= 'A' && *p <= 'Z'; ++p) {
        column = column * 26 + (*p - 'A' + 1);
    }
    int row = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        row = row * 10 + (*p - '0');
    }
    if (column == 0 || *p != '\0') {
        column = column_ + 1;
        row = row_;
    }
    if (row <= 0) {
        row = std::max(row_, 1);
    }
    row_ = row;
    column_ = column;
    // Empty cells (styled only) do not widen the used range.
    if (text.empty()) {
        return;
    }
    if (static_cast<int>(sheet_.rows_.size()) < row) {
        sheet_.rows_.resize(row);
    }
    std::vector<Sheet::Cell>& cells = sheet_.rows_[row - 1];
    // Rows tend to be as wide as the one before.
    if (cells.empty() && row > 1) {
        cells.reserve(sheet_.rows_[row - 2].size());
    }
    if (!cells.empty() && cells.back().column >= column) {
        const auto it =
            std::lower_bound(cells.begin(), cells.end(), column,
                             [](const Sheet::Cell& cell, int wanted) { return cell.column < wanted; });
        if (it != cells.end() && it->column == column) {
            it->text = std::move(text);
        } else {
            cells.insert(it, Sheet::Cell{column, std::move(text)});
        }
    } else {
        cells.push_back(Sheet::Cell{column, std::move(text)});
    }
    sheet_.lastRow_ = std::max(sheet_.lastRow_, row);
    sheet_.lastColumn_ = std::max(sheet_.lastColumn_, column);
}

Sheet SheetBuilder::Finish() {
    return std::move(sheet_);
}

}  // namespace engine::xlsx
