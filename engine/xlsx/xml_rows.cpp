/*
 * Parses a run of row elements in place into a pugixml tree, then walks it and hands each row to
 * the builder as one BeginRow followed by an AddCell per cell. The tree is complete before the
 * first row is added, so a malformed run adds no cells. Cell values are passed as views into the
 * tree or into a reused string, so they must be used during the call.
 */
#include "engine/xlsx/xml_rows.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/xlsx/sheet_builder.h"
#include "engine/xlsx/workbook.h"

namespace engine::xlsx {
namespace {

void AddRow(const pugi::xml_node row, SheetBuilder& builder) {
    builder.BeginRow(row.attribute("r").as_int(0));
    std::string text;
    for (const pugi::xml_node cell : row.children()) {
        if (!IsElement(cell, "c")) {
            continue;
        }
        const std::string_view type = cell.attribute("t").value();
        std::string_view value;
        if (type == "inlineStr") {
            // The string is shared by the row's cells: without clearing, an inline "b" after an
            // inline "a" would read "ab".
            text.clear();
            for (const pugi::xml_node child : cell.children()) {
                if (IsElement(child, "is")) {
                    AppendStringItem(child, text);
                }
            }
            value = text;
        } else {
            for (const pugi::xml_node child : cell.children()) {
                if (IsElement(child, "v")) {
                    value = child.child_value();
                }
            }
        }
        builder.AddCell(cell.attribute("r").value(), type, value);
    }
}

}  // namespace

bool IsElement(const pugi::xml_node node, const char* localName) {
    const char* name = node.name();
    if (std::strcmp(name, localName) == 0) {
        return true;
    }
    // A prefixed name is compared from after its first colon, so "x:row" matches "row" but "xrow"
    // does not.
    const char* colon = std::strchr(name, ':');
    return colon && std::strcmp(colon + 1, localName) == 0;
}

void AppendStringItem(const pugi::xml_node item, std::string& out) {
    for (const pugi::xml_node child : item.children()) {
        if (IsElement(child, "t")) {
            out += child.child_value();
        } else if (IsElement(child, "r")) {
            for (const pugi::xml_node run : child.children()) {
                if (IsElement(run, "t")) {
                    out += run.child_value();
                }
            }
        }
    }
}

void ParseXmlRows(char* rows, std::size_t length, SheetBuilder& builder, const std::string& part) {
    // A fragment may hold several top-level rows without a root. The single-blank flag keeps a
    // text made only of spaces when it is its element's sole content.
    constexpr unsigned kFlags = pugi::parse_minimal | pugi::parse_escapes | pugi::parse_ws_pcdata_single |
                                pugi::parse_embed_pcdata | pugi::parse_fragment;
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer_inplace(rows, length, kFlags, pugi::encoding_utf8);
    if (!result) {
        throw WorkbookError("part " + part + " is not well-formed XML (" + result.description() + ")");
    }
    for (const pugi::xml_node row : document.children()) {
        if (row.type() == pugi::node_element && IsElement(row, "row")) {
            AddRow(row, builder);
        }
    }
}

std::size_t EraseLeadingBlanks(std::string& buffer) {
    // A buffer of blanks alone gives npos, which min turns into the size: three blanks return 3
    // and leave it empty.
    const std::size_t blanks = std::min(buffer.find_first_not_of(" \t\r\n"), buffer.size());
    buffer.erase(0, blanks);
    return blanks;
}

}  // namespace engine::xlsx
