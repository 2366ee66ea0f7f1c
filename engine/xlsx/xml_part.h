#pragma once

#include <pugixml.hpp>

#include <string>

namespace engine::xlsx {

// Parses a workbook part in place (the buffer must outlive the document). Throws WorkbookError for XML
// that is not well-formed or that carries a document type declaration.
void ParseXmlPart(pugi::xml_document& document, std::string& buffer, const std::string& part);

}  // namespace engine::xlsx
