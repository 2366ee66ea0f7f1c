/*
 * Parses a whole part with pugixml in one step and turns parse failures and document type
 * declarations into a WorkbookError that names the part.
 */
#include "engine/xlsx/xml_part.h"

#include "engine/xlsx/workbook.h"

namespace engine::xlsx {

void ParseXmlPart(pugi::xml_document& document, std::string& buffer, const std::string& part) {
    // Declarations are parsed only so that they can be refused; entities are never expanded.
    constexpr unsigned kFlags = pugi::parse_minimal | pugi::parse_escapes | pugi::parse_doctype |
                                pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;
    // Names and values in the document point into `buffer`, which the parser overwrites, so the
    // text cannot be parsed a second time.
    const pugi::xml_parse_result result =
        document.load_buffer_inplace(buffer.data(), buffer.size(), kFlags, pugi::encoding_utf8);
    if (!result) {
        throw WorkbookError("part " + part + " is not well-formed XML (" + result.description() +
                            " at offset " + std::to_string(result.offset) + ")");
    }
    // Without parse_doctype the parser would skip a declaration silently and this loop would find
    // nothing.
    for (const pugi::xml_node node : document.children()) {
        if (node.type() == pugi::node_doctype) {
            throw WorkbookError("part " + part + " has a document type declaration, which is refused");
        }
    }
}

}  // namespace engine::xlsx
