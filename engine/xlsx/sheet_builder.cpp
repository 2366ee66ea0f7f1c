#include "engine/xlsx/sheet_builder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

namespace engine::xlsx {
namespace {

// The index of a shared string read as strtoul reads it: blanks, a sign, decimal digits; a minus wraps
// around and an overflow gives the largest value.
unsigned long SharedIndex(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    unsigned long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const auto digit = static_cast<unsigned long>(text[at] - '0');
        if (value > (ULONG_MAX - digit) / 10) {
            return ULONG_MAX;
        }
        value = value * 10 + digit;
    }
    return negative ? 0ul - value : value;
}

bool Before(const Sheet::Cell& a, const Sheet::Cell& b) {
    return a.row < b.row || (a.row == b.row && a.column < b.column);
}

// A plain decimal such as "0.125" that is already the shortest form: at most 15 significant digits (so no
// other text of at most as many reads back as the same double), no needless zero, and not longer than its
// scientific form.
bool IsShortestDecimal(std::string_view raw) {
    const std::size_t sign = raw.starts_with('-') ? 1 : 0;
    const std::size_t point = raw.find('.');
    if (point == std::string_view::npos || point == sign || point + 1 == raw.size() || raw.back() == '0') {
        return false;
    }
    const std::string_view whole = raw.substr(sign, point - sign);
    const std::string_view fraction = raw.substr(point + 1);
    const auto digits = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(whole) || !digits(fraction) || (whole.size() > 1 && whole.front() == '0')) {
        return false;
    }
    std::size_t significant = whole.size() + fraction.size();
    int exponent = static_cast<int>(whole.size()) - 1;
    if (whole == "0") {
        const std::size_t zeros = fraction.find_first_not_of('0');
        significant = fraction.size() - zeros;
        exponent = -static_cast<int>(zeros) - 1;
    }
    if (significant > 15) {
        return false;
    }
    // d.ddde-XX, with three exponent digits from 100 on
    const std::size_t scientific =
        sign + significant + (significant > 1 ? 1 : 0) + 2 + (exponent <= -100 || exponent >= 100 ? 3 : 2);
    return raw.size() <= scientific;
}

}  // namespace

void AppendNumber(std::string_view raw, std::string& out) {
    const char* const begin = raw.data();
    const char* const end = begin + raw.size();
    // Whole numbers in plain digits are kept as written: exact at any length.
    const char* digits = begin + (!raw.empty() && raw.front() == '-');
    const auto length = end - digits;
    if (length > 0 && (*digits != '0' || length == 1) &&
        std::all_of(digits, end, [](char c) { return c >= '0' && c <= '9'; }) && raw != "-0") {
        out += raw;
        return;
    }
    if (IsShortestDecimal(raw)) {
        out += raw;
        return;
    }
    double value = 0;
    const auto [parsed, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || parsed != end) {
        out += raw;
        return;
    }
    if (std::trunc(value) == value && value != 0) {
        // Every whole number up to 2^53 in full ("1000000000000000", not "1e+15"). Beyond it the stored
        // text is all there is of the cell's digits, so it is kept as it is.
        if (std::abs(value) <= 9007199254740992.0) {
            char buffer[24];
            const auto [written, ignored] =
                std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
            out.append(buffer, written);
        } else {
            out += raw;
        }
        return;
    }
    char buffer[64];
    const auto [written, ignored] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, written);
}

SheetBuilder::SheetBuilder(std::string name, std::shared_ptr<const SharedStrings> shared, std::string part,
                           std::size_t maxCells)
    : part_(std::move(part)), maxCells_(maxCells) {
    sheet_.name_ = std::move(name);
    sheet_.shared_ = std::move(shared);
}

void SheetBuilder::Reserve(unsigned long long size) {
    // About the cells and text of a sheet written without needless markup; more just grows as usual.
    sheet_.cells_.reserve(std::min(static_cast<std::size_t>(size / 24), maxCells_));
    sheet_.text_.reserve(static_cast<std::size_t>(size / 3));
}

void SheetBuilder::BeginRow(int number) {
    // Held just past the grid, so that counting on from it cannot overflow.
    row_ = std::min(number > 0 ? number : row_ + 1, kMaxRows + 1);
    column_ = 0;
}

void SheetBuilder::AddCell(std::string_view reference, std::string_view type, std::string_view value) {
    if (type == "s") {
        const unsigned long index = SharedIndex(value);
        const std::vector<SharedStrings::Item>& items = sheet_.shared_->items;
        if (value.empty() || index >= items.size()) {
            throw WorkbookError("part " + part_ + " refers to a shared string that does not exist");
        }
        Place(reference);
        if (items[index].length > 0) {
            Store(items[index].offset, items[index].length | Sheet::Cell::kShared,
                  std::string_view(sheet_.shared_->text).substr(items[index].offset, items[index].length));
        }
        return;
    }
    Place(reference);
    std::string& text = sheet_.text_;
    const std::size_t start = text.size();
    if (type == "inlineStr") {
        text += value;
    } else if (type == "b") {
        text += value == "1" ? "True" : "False";
    } else if (type.empty() || type == "n") {
        if (!value.empty()) {
            AppendNumber(value, text);
        }
    } else {
        text += value;  // cached formula text, errors, dates
    }
    // Empty cells (styled only) do not widen the used range.
    if (text.size() > start) {
        Store(static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(text.size() - start),
              std::string_view(text).substr(start));
    }
}

void SheetBuilder::Place(std::string_view reference) {
    // Counts saturate just past the grid: a longer reference is as much beyond it.
    std::size_t at = 0;
    int column = 0;
    for (; at < reference.size() && reference[at] >= 'A' && reference[at] <= 'Z'; ++at) {
        column = std::min(column * 26 + (reference[at] - 'A' + 1), kMaxColumns + 1);
    }
    int row = 0;
    for (; at < reference.size() && reference[at] >= '0' && reference[at] <= '9'; ++at) {
        row = std::min(row * 10 + (reference[at] - '0'), kMaxRows + 1);
    }
    if (column == 0 || at != reference.size()) {
        column = column_ + 1;
        row = row_;
    }
    if (row <= 0) {
        row = std::max(row_, 1);
    }
    if (row > kMaxRows || column > kMaxColumns) {
        throw WorkbookError("part " + part_ + " has a cell beyond the last row or column of a sheet");
    }
    row_ = row;
    column_ = column;
}

void SheetBuilder::Store(std::uint32_t offset, std::uint32_t length, std::string_view text) {
    std::vector<Sheet::Cell>& cells = sheet_.cells_;
    if (cells.size() == maxCells_) {
        RefuseCell("more than " + std::to_string(maxCells_) + " cells, the most one sheet may hold");
    }
    // Characters are counted only for a text long enough to have too many.
    if (text.size() > kMaxCellCharacters &&
        static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        })) > kMaxCellCharacters) {
        RefuseCell("a text of more than " + std::to_string(kMaxCellCharacters) +
                   " characters, the most a cell may hold");
    }
    const Sheet::Cell cell{row_, column_, offset, length};
    if (!cells.empty() && !Before(cells.back(), cell)) {
        ordered_ = false;
    }
    cells.push_back(cell);
    sheet_.lastRow_ = std::max(sheet_.lastRow_, row_);
    sheet_.lastColumn_ = std::max(sheet_.lastColumn_, column_);
}

void SheetBuilder::RefuseCell(const std::string& reason) const {
    throw WorkbookError("sheet " + sheet_.name_ + ", cell " + CellReference(row_, column_) + ": " + reason);
}

SheetBuilder::Mark SheetBuilder::Save() const {
    return Mark{sheet_.cells_.size(), sheet_.text_.size(), row_,    column_,
                sheet_.lastRow_,      sheet_.lastColumn_,  ordered_};
}

void SheetBuilder::Restore(const Mark& mark) {
    sheet_.cells_.resize(mark.cells);
    sheet_.text_.resize(mark.text);
    row_ = mark.row;
    column_ = mark.column;
    sheet_.lastRow_ = mark.lastRow;
    sheet_.lastColumn_ = mark.lastColumn;
    ordered_ = mark.ordered;
}

Sheet SheetBuilder::Finish() {
    std::vector<Sheet::Cell>& cells = sheet_.cells_;
    if (!ordered_) {
        std::stable_sort(cells.begin(), cells.end(), Before);
        // Of the cells written at one place the last one counts.
        auto kept = cells.begin();
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const auto next = it + 1;
            if (next == cells.end() || Before(*it, *next)) {
                *kept++ = *it;
            }
        }
        cells.erase(kept, cells.end());
    }
    // The grid has at most 2^20 rows, so the index stays small even for a sparse sheet.
    std::vector<std::uint32_t>& starts = sheet_.rowStarts_;
    starts.assign(static_cast<std::size_t>(sheet_.lastRow_) + 2, 0);
    std::size_t next = 0;
    for (int row = 1; row <= sheet_.lastRow_ + 1; ++row) {
        while (next < cells.size() && cells[next].row < row) {
            ++next;
        }
        starts[static_cast<std::size_t>(row)] = static_cast<std::uint32_t>(next);
    }
    return std::move(sheet_);
}

}  // namespace engine::xlsx
