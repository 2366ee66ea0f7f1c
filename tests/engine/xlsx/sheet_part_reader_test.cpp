#include "engine/xlsx/sheet_part_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/xlsx/shared_strings.h"
#include "engine/xlsx/sheet_builder.h"

namespace {

using engine::xlsx::SheetBuilder;
using engine::xlsx::SheetPartReader;

// The cells of a part fed in pieces of `pieceSize` characters, or the error.
std::string Read(const std::string& part, std::size_t pieceSize) {
    SheetBuilder builder("S", std::make_shared<engine::xlsx::SharedStrings>(), "sheet1.xml");
    try {
        SheetPartReader reader("sheet1.xml", builder);
        for (std::size_t at = 0; at < part.size(); at += pieceSize) {
            reader.Feed(std::string_view(part).substr(at, pieceSize));
        }
        reader.Finish();
    } catch (const engine::xlsx::WorkbookError& error) {
        return std::string("error: ") + error.what();
    }
    const engine::xlsx::Sheet sheet = builder.Finish();
    std::string out;
    for (int row = 1; row <= sheet.LastRow(); ++row) {
        for (int column = 1; column <= sheet.LastColumn(); ++column) {
            out += std::string(sheet.CellText(row, column)) + ";";
        }
    }
    return out;
}

// Blanks where XML allows them, around and between the rows and the cells, read in pieces that split
// the markup the reader looks for at every place: the same cells as without them.
TEST(SheetPartReaderTest, BlanksAnywhereInPiecesOfAnySizeGiveTheSameCells) {
    const std::string blanks = " \t\r\n \n\n  \t";
    const auto part = [](const std::string& b) {
        return "<?xml version=\"1.0\"?>" + b + "<x:worksheet xmlns:x=\"urn:s\">" + b + "<x:sheetData>" + b +
               "<x:row r=\"1\">" + b + "<x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t>a</x:t></x:is></x:c>" + b +
               "<x:c r=\"B1\"><x:v>2</x:v></x:c>" + b + "</x:row>" + b + "<x:row r=\"2\">" + b +
               "<x:c r=\"B2\"><x:v>3.5</x:v></x:c></x:row>" + b + "</x:sheetData>" + b + "</x:worksheet>" + b;
    };
    const std::string expected = "a;2;;3.5;";
    ASSERT_EQ(Read(part(""), 1 << 20), expected);
    for (const std::size_t pieceSize : {1u, 2u, 3u, 7u, 11u, 64u}) {
        EXPECT_EQ(Read(part(blanks), pieceSize), expected) << pieceSize;
        EXPECT_EQ(Read(part(std::string(1000, ' ')), pieceSize), expected) << pieceSize;
    }
    EXPECT_EQ(Read(part("").substr(0, part("").size() - 30), 5).rfind("error: ", 0), 0u);
}

}  // namespace
