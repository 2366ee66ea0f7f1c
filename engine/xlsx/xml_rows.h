#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <string>

namespace engine::xlsx {

class SheetBuilder;

// Whether the element's name, without its namespace prefix, is `localName`.
bool IsElement(pugi::xml_node node, const char* localName);
// Text of a string item: its <t>, or the <t> of each rich run; phonetic runs are left out.
void AppendStringItem(pugi::xml_node item, std::string& out);
// Parses a run of rows (an XML fragment, changed in place) with the general parser and adds their cells.
// Throws WorkbookError naming `part` for XML that is not well-formed.
void ParseXmlRows(char* rows, std::size_t length, SheetBuilder& builder, const std::string& part);
// Erases the blanks a buffer of XML between elements starts with (text there does not count); returns how
// many characters went.
std::size_t EraseLeadingBlanks(std::string& buffer);

}  // namespace engine::xlsx
