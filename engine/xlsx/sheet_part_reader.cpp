#include "engine/xlsx/sheet_part_reader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

#include "engine/xlsx/row_scanner.h"
#include "engine/xlsx/workbook.h"
#include "engine/xlsx/xml_part.h"
#include "engine/xlsx/xml_rows.h"

namespace engine::xlsx {
namespace {

// Where the search for `pattern` resumes in a buffer of which `searched` characters were searched
// without finding it: a pattern may have begun just before their end.
std::size_t ResumeAt(std::size_t searched, std::string_view pattern) {
    return searched > pattern.size() ? searched - pattern.size() : 0;
}

// The offset of the first `pattern` at or after `from`, or npos.
std::size_t Find(const std::string& buffer, std::size_t from, std::string_view pattern) {
    if (from >= buffer.size()) {
        return std::string::npos;
    }
    const void* found = ::memmem(buffer.data() + from, buffer.size() - from, pattern.data(), pattern.size());
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - buffer.data())
                 : std::string::npos;
}

}  // namespace

SheetPartReader::SheetPartReader(std::string part, SheetBuilder& builder)
    : part_(std::move(part)), builder_(builder) {}

void SheetPartReader::Feed(std::string_view piece) {
    buffer_ += piece;
    if (state_ == State::Head) {
        FindSheetData();
    }
    if (state_ == State::Rows) {
        TakeRows();
    }
}

void SheetPartReader::FindSheetData() {
    constexpr std::string_view kName = "sheetData";
    for (std::size_t at = Find(buffer_, ResumeAt(searched_, kName), kName); at != std::string::npos;
         at = Find(buffer_, at + 1, kName)) {
        const std::size_t open = buffer_.rfind('<', at);
        const std::size_t close = buffer_.find('>', at);
        if (open == std::string::npos || close == std::string::npos) {
            searched_ = at;  // the tag is not complete yet: looked at again with the next piece
            return;
        }
        const std::string_view name(buffer_.data() + open + 1, at - open - 1);
        if (!name.empty() && (name.back() != ':' || name.find_first_of(" /<>") != std::string_view::npos)) {
            continue;
        }
        head_ = buffer_.substr(0, open);
        if (head_.find("<!DOCTYPE") != std::string::npos) {
            throw WorkbookError("part " + part_ + " has a document type declaration, which is refused");
        }
        prefix_ = std::string(name);
        const bool empty = buffer_[close - 1] == '/';
        buffer_.erase(0, close + 1);
        searched_ = 0;
        state_ = empty ? State::Tail : State::Rows;
        return;
    }
    searched_ = buffer_.size();
}

void SheetPartReader::TakeRows() {
    const std::string endOfData = "</" + prefix_ + "sheetData>";
    // Not a search that stops at every '<': that is too common in XML.
    const std::size_t end = Find(buffer_, ResumeAt(searched_, endOfData), endOfData);
    if (end != std::string::npos) {
        ReadRows(end);
        buffer_.erase(0, end + endOfData.size());
        searched_ = 0;
        state_ = State::Tail;
        return;
    }
    const std::string endOfRow = "</" + prefix_ + "row>";
    std::size_t last = std::string::npos;
    for (std::size_t at = Find(buffer_, ResumeAt(searched_, endOfRow), endOfRow); at != std::string::npos;
         at = Find(buffer_, at + endOfRow.size(), endOfRow)) {
        last = at;
    }
    if (last != std::string::npos) {
        ReadRows(last + endOfRow.size());
        buffer_.erase(0, last + endOfRow.size());
    }
    searched_ = buffer_.size();
    // The blanks between rows are let go of.
    searched_ -= std::min(searched_, EraseLeadingBlanks(buffer_));
}

void SheetPartReader::ReadRows(std::size_t length) {
    // Most rows take the quick way; the general parser reads from the first one that does not.
    const std::size_t taken = ScanRows(std::string_view(buffer_.data(), length), builder_);
    if (taken < length) {
        ParseXmlRows(buffer_.data() + taken, length - taken, builder_, part_);
    }
}

void SheetPartReader::Finish() {
    if (state_ == State::Rows) {
        throw WorkbookError("part " + part_ + " is not well-formed XML (sheetData is not closed)");
    }
    // What is left around the rows must be a document of its own; a part without sheetData has no cells.
    std::string skeleton =
        state_ == State::Head ? std::move(buffer_) : head_ + "<" + prefix_ + "sheetData/>" + buffer_;
    pugi::xml_document document;
    ParseXmlPart(document, skeleton, part_);
}

}  // namespace engine::xlsx
