#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::xlsx {

class SheetBuilder;

// Parses a worksheet part fed in pieces without holding its whole document: the rows inside
// <sheetData> are read a batch at a time into `builder`; the rest of the part is checked as a
// document of its own at the end. Throws WorkbookError for XML that is not well-formed or that carries a
// document type declaration.
class SheetPartReader {
public:
    SheetPartReader(std::string part, SheetBuilder& builder);

    void Feed(std::string_view piece);
    void Finish();

private:
    enum class State { Head, Rows, Tail };

    void FindSheetData();
    void TakeRows();
    // Reads the rows in the first `length` characters of the buffer (changed in place).
    void ReadRows(std::size_t length);

    std::string part_;
    SheetBuilder& builder_;
    State state_ = State::Head;
    std::string buffer_;
    std::string head_;
    std::string prefix_;  // namespace prefix of the element names, with its ":"
    // How much of the buffer was searched already without finding what the state waits for: each piece
    // is searched once (with a pattern's length before it), so a part's time grows with its size alone.
    std::size_t searched_ = 0;
};

}  // namespace engine::xlsx
