#pragma once

#include <cstddef>
#include <string_view>

namespace engine::xlsx {

class SheetBuilder;

// Adds the rows at the start of `rows` (a run of <row> elements of a worksheet) to `builder`, reading
// only the narrow form that spreadsheet writers produce: elements, plain attributes, and texts without
// entity references. It stops at the first row with anything else (comments, CDATA, processing
// instructions, references, other spacing, a row cut short, a cell the builder refuses), keeping none of
// that row, and returns the length taken; the general parser reads the rest. What it takes is well-formed
// XML, read as the general parser reads it.
std::size_t ScanRows(std::string_view rows, SheetBuilder& builder);

}  // namespace engine::xlsx
