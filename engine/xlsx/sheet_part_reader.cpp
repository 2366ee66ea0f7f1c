#include "engine/xlsx/sheet_part_reader.h"

#include "engine/xlsx/workbook.h"
#include "engine/xlsx/xml_part.h"

namespace engine::xlsx {

SheetPartReader::SheetPartReader(std::string part, std::function<void(pugi::xml_node)> onRow)
    : part_(std::move(part)), onRow_(std::move(onRow)) {}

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
    for (std::size_t at = buffer_.find("sheetData"); at != std::string::npos;
         at = buffer_.find("sheetData", at + 1)) {
        const std::size_t open = buffer_.rfind('<', at);
        const std::size_t close = buffer_.find('>', at);
        if (open == std::string::npos || close == std::string::npos) {
            return;  // the tag is not complete yet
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
        state_ = empty ? State::Tail : State::Rows;
        return;
    }
}

void SheetPartReader::TakeRows() {
    const std::string endOfData = "</" + prefix_ + "sheetData>";
    const std::size_t end = buffer_.find(endOfData);
    if (end != std::string::npos) {
        ParseRows(end);
        buffer_.erase(0, end + endOfData.size());
        state_ = State::Tail;
        return;
    }
    const std::string endOfRow = "</" + prefix_ + "row>";
    const std::size_t last = buffer_.rfind(endOfRow);
    if (last != std::string::npos) {
        ParseRows(last + endOfRow.size());
        buffer_.erase(0, last + endOfRow.size());
    }
}

void SheetPartReader::ParseRows(std::size_t length) {
    constexpr unsigned kFlags = pugi::parse_minimal | pugi::parse_escapes | pugi::parse_ws_pcdata_single |
                                pugi::parse_embed_pcdata | pugi::parse_fragment;
    pugi::xml_document rows;
    const pugi::xml_parse_result result =
        rows.load_buffer_inplace(buffer_.data(), length, kFlags, pugi::encoding_utf8);
    if (!result) {
        throw WorkbookError("part " + part_ + " is not well-formed XML (" + result.description() + ")");
    }
    for (const pugi::xml_node row : rows.children()) {
        if (row.type() == pugi::node_element) {
            onRow_(row);
        }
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
