#pragma once

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace engine::xlsx {

// Parses a worksheet part fed in pieces without holding its whole document: the rows inside
// <sheetData> are parsed a batch at a time and handed to `onRow`; the rest of the part is checked as a
// document of its own at the end. Throws WorkbookError for XML that is not well-formed or that carries a
// document type declaration.
class SheetPartReader {
public:
    SheetPartReader(std::string part, std::function<void(pugi::xml_node)> onRow);

    void Feed(std::string_view piece);
    void Finish();

private:
    enum class State { Head, Rows, Tail };

    void FindSheetData();
    void TakeRows();
    // Parses the first `length` characters of the buffer in place.
    void ParseRows(std::size_t length);

    std::string part_;
    std::function<void(pugi::xml_node)> onRow_;
    State state_ = State::Head;
    std::string buffer_;
    std::string head_;
    std::string prefix_;  // namespace prefix of the element names, with its ":"
};

}  // namespace engine::xlsx
