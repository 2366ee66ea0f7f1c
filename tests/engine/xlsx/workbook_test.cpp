/*
 * Reads whole workbooks from disk and checks the text of their cells, or the reason they are
 * refused. Each test writes a valid file into a temporary folder, often swaps one part of it for
 * handmade XML, then opens the copy and loads a sheet. Large parts make the reader work in pieces,
 * with and without reading ahead. The last test sets each limit at what a file holds, which must
 * pass, and one lower, which must throw.
 */
#include "engine/xlsx/workbook.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/xlsx/xlsx_fixture.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::xlsx::Workbook;
using engine::xlsx::WorkbookError;
using test_support::Formula;
using test_support::FormulaText;
using ::testing::HasSubstr;

// The return type does the conversion, so a row holding a single number can be written with an
// element that is already a CellValue.
test_support::CellValue CellValueOf(double number) {
    return number;
}

class WorkbookTest : public ::testing::Test {
protected:
    std::filesystem::path File(const std::string& name) const { return folder_.Path() / name; }

    // Two sheets; the first holds every kind of value.
    std::filesystem::path Sample(bool inlineStrings = false) {
        // The two forms get different names, so both can exist in one test. Calling it again with
        // the same form writes the same file anew.
        const std::filesystem::path file = File(inlineStrings ? "inline.xlsx" : "sample.xlsx");
        // The blank first cell of row 2 and the empty row 3 are there to show that gaps do not
        // shift what follows: the spaced text must still be found in row 4.
        test_support::WriteWorkbook(
            file,
            {{"Values",
              {{std::string("text"), 3.0, 3.5, true, false},
               {std::monostate{}, Formula{"=1+6", 7}, FormulaText{"=\"a\"&\"b\"", "ab"}, -0.25, 1e-5},
               {},
               {std::string("  spaced  "), 123456789012.0}}},
             {"Second", {{std::string("only")}}}},
            inlineStrings);
        return file;
    }

    test_support::TempFolder folder_;
};

TEST_F(WorkbookTest, ReadsSheetsInOrderWithTheTextOfEachCell) {
    // How the strings are stored must make no difference, so one table of expected texts serves
    // both forms.
    for (const bool inlineStrings : {false, true}) {
        SCOPED_TRACE(inlineStrings ? "inline strings" : "shared strings");
        const Workbook workbook = Workbook::Open(Sample(inlineStrings));
        ASSERT_THAT(workbook.SheetNames(), ::testing::ElementsAre("Values", "Second"));

        const engine::xlsx::Sheet sheet = workbook.LoadSheet(0);
        EXPECT_EQ(sheet.Name(), "Values");
        EXPECT_EQ(sheet.LastRow(), 4);
        EXPECT_EQ(sheet.LastColumn(), 5);
        // Formula cells give their stored result, "7" and "ab", not the formula. Numbers take
        // their shortest form, so 3.0 reads "3" and 1e-5 reads "1e-05". Places outside the sheet,
        // such as (9, 9) and even row 0, give an empty text rather than an error.
        const std::vector<std::tuple<int, int, std::string>> cells = {
            {1, 1, "text"}, {1, 2, "3"},          {1, 3, "3.5"},          {1, 4, "True"},  {1, 5, "False"},
            {2, 1, ""},     {2, 2, "7"},          {2, 3, "ab"},           {2, 4, "-0.25"}, {2, 5, "1e-05"},
            {3, 1, ""},     {4, 1, "  spaced  "}, {4, 2, "123456789012"}, {9, 9, ""},      {0, 1, ""},
        };
        for (const auto& [row, column, text] : cells) {
            EXPECT_EQ(sheet.CellText(row, column), text) << "row " << row << " column " << column;
        }
        EXPECT_EQ(workbook.LoadSheet(1).CellText(1, 1), "only");
    }
}

TEST_F(WorkbookTest, ReadsPrefixedElementsAndCellsWithoutReferences) {
    // Row 3 has cells without references, which are counted from column 1, so the error value
    // lands in column 2. The two runs in A1 join to "hi", and C1 alone sets the last column to 3.
    const std::string sheet =
        "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><x:sheetData>"
        "<x:row r=\"1\"><x:c r=\"A1\" t=\"inlineStr\"><x:is><x:r><x:t>h</x:t></x:r><x:r><x:t>i</x:t></x:r>"
        "</x:is></x:c><x:c r=\"C1\"><x:v>2.50</x:v></x:c></x:row>"
        "<x:row r=\"3\"><x:c><x:v>1</x:v></x:c><x:c t=\"e\"><x:v>#DIV/0!</x:v></x:c></x:row>"
        "</x:sheetData></x:worksheet>";
    test_support::RewriteMember(Sample(), File("prefixed.xlsx"), "xl/worksheets/sheet1.xml", &sheet);
    const engine::xlsx::Sheet read = Workbook::Open(File("prefixed.xlsx")).LoadSheet(0);
    EXPECT_EQ(read.LastRow(), 3);
    EXPECT_EQ(read.LastColumn(), 3);
    EXPECT_EQ(read.CellText(1, 1), "hi");
    EXPECT_EQ(read.CellText(1, 3), "2.5");
    EXPECT_EQ(read.CellText(3, 1), "1");
    EXPECT_EQ(read.CellText(3, 2), "#DIV/0!");
}

// The sheet part is read in pieces: rows that straddle them must come through whole.
TEST_F(WorkbookTest, ReadsASheetLargerThanOnePiece) {
    constexpr int kRows = 40000;
    test_support::SheetContent big{"Big", {}};
    for (int i = 0; i < kRows; ++i) {
        // Each row carries its own index in both columns, so a row that is lost, doubled or cut at
        // the edge of a piece shows up as a wrong text. Sheet rows count from 1, hence the row - 1
        // in the checks.
        big.rows.push_back({static_cast<double>(i), std::string("row ") + std::to_string(i)});
    }
    test_support::WriteWorkbook(File("big.xlsx"), {big}, true);
    for (const bool readAhead : {false, true}) {
        SCOPED_TRACE(readAhead ? "read ahead" : "read in turn");
        const engine::xlsx::Sheet sheet = Workbook::Open(File("big.xlsx")).LoadSheet(0, readAhead);
        ASSERT_EQ(sheet.LastRow(), kRows);
        for (int row = 1; row <= kRows; ++row) {
            ASSERT_EQ(sheet.CellText(row, 1), std::to_string(row - 1));
            ASSERT_EQ(sheet.CellText(row, 2), "row " + std::to_string(row - 1));
        }
    }
}

TEST_F(WorkbookTest, RefusesBadWorkbooksWithTheReason) {
    const std::filesystem::path good = Sample();
    std::ofstream(File("text.xlsx")) << "just some text";
    const std::string malformed = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></row></sheetData>";
    const std::string doctype =
        "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY x \"boom\">]>"
        "<worksheet><sheetData/></worksheet>";
    // 4 MiB of blanks are well-formed XML but compress to almost nothing, so it is the ratio that
    // gets this part refused and not its markup.
    const std::string bomb = "<worksheet>" + std::string(4u << 20, ' ') + "<sheetData/></worksheet>";
    // Broken in its first rows, with pieces still to come.
    std::string early = "<worksheet><sheetData><row r=\"1\"><c><v>1</v></row>";
    for (int row = 2; early.size() < (6u << 20); ++row) {
        // The numbers vary so that the part does not shrink as the blanks above do; it must be
        // refused for its markup, not as a zip bomb. At about 41 characters a row, 6 MiB take some
        // 153000 rows, so row * 7919 stays near 1.2 billion and fits in an int.
        early += "<row r=\"" + std::to_string(row) + "\"><c><v>" + std::to_string(row * 7919 % 100003) +
                 "</v></c></row>";
    }
    early += "</sheetData></worksheet>";
    test_support::RewriteMember(good, File("early.xlsx"), "xl/worksheets/sheet1.xml", &early);
    // A null content leaves the member out of the copy, which is how the cases of a missing part
    // are made.
    test_support::RewriteMember(good, File("no_workbook.xlsx"), "xl/workbook.xml", nullptr);
    test_support::RewriteMember(good, File("no_sheet.xlsx"), "xl/worksheets/sheet2.xml", nullptr);
    test_support::RewriteMember(good, File("malformed.xlsx"), "xl/worksheets/sheet1.xml", &malformed);
    test_support::RewriteMember(good, File("doctype.xlsx"), "xl/worksheets/sheet1.xml", &doctype);
    test_support::RewriteMember(good, File("bomb.xlsx"), "xl/worksheets/sheet1.xml", &bomb);
    const std::string badStrings = "<sst><si><t>a</t></si><si><t>b</si></sst>";
    const std::string stringsDoctype = "<!DOCTYPE sst [<!ENTITY x \"boom\">]><sst><si><t>&x;</t></si></sst>";
    test_support::RewriteMember(good, File("bad_strings.xlsx"), "xl/sharedStrings.xml", &badStrings);
    test_support::RewriteMember(good, File("strings_doctype.xlsx"), "xl/sharedStrings.xml", &stringsDoctype);

    const std::vector<std::pair<std::string, std::string>> cases = {
        {"absent.xlsx", "no such file"},
        {"text.xlsx", "not a zip archive"},
        {"no_workbook.xlsx", "missing part xl/workbook.xml"},
        {"no_sheet.xlsx", "missing part xl/worksheets/sheet2.xml"},
        {"malformed.xlsx", "xl/worksheets/sheet1.xml is not well-formed XML"},
        {"early.xlsx", "xl/worksheets/sheet1.xml is not well-formed XML"},
        {"doctype.xlsx", "document type declaration"},
        {"bomb.xlsx", "zip bomb"},
        {"bad_strings.xlsx", "xl/sharedStrings.xml is not well-formed XML"},
        {"strings_doctype.xlsx", "xl/sharedStrings.xml has a document type declaration"},
    };
    for (const bool readAhead : {false, true}) {
        // No file is ever written for absent.xlsx. The case without sheet2.xml must be refused
        // although only the first sheet is loaded.
        for (const auto& [name, reason] : cases) {
            SCOPED_TRACE(name + (readAhead ? ", read ahead" : ""));
            try {
                // Opening and loading share one try, so a case does not say which of the two has
                // to throw, only that the refusal comes before the sheet is returned.
                const Workbook workbook = Workbook::Open(File(name));
                workbook.LoadSheet(0, readAhead);
                ADD_FAILURE() << "opened";
            } catch (const WorkbookError& error) {
                EXPECT_THAT(error.what(), HasSubstr(reason));
            }
        }
    }
}

// The shared strings are read in batches of items: items that straddle the pieces, empty ones and rich
// ones, with or without a prefix, must all come through.
TEST_F(WorkbookTest, ReadsASharedStringTableLargerThanOnePiece) {
    constexpr int kItems = 150000;
    for (const std::string prefix : {"", "x:"}) {
        SCOPED_TRACE("prefix " + prefix);
        const std::string si = prefix + "si";
        const std::string t = prefix + "t";
        // The count attribute says 1 although 150000 items follow, so a reader that relied on it
        // for the size would fail here.
        std::string table = "<?xml version=\"1.0\"?>\n<" + prefix + "sst" +
                            (prefix.empty() ? "" : " xmlns:x=\"urn:x\"") + " count=\"1\">";
        for (int i = 0; i < kItems; ++i) {
            const std::string n = std::to_string(i);
            // The kinds take turns by i % 3: item 0 is the plain text "s0", item 1 an empty
            // element, and item 2 two runs, "r" and "2", that must join to "r2".
            table += i % 3 == 0 ? "<" + si + "><" + t + ">s" + n + "</" + t + "></" + si + ">"
                     : i % 3 == 1
                         ? "<" + si + "/>"
                         : "<" + si + "><" + prefix + "r><" + t + ">r</" + t + "></" + prefix + "r><" +
                               prefix + "r><" + t + ">" + n + "</" + t + "></" + prefix + "r></" + si + ">";
        }
        table += "</" + prefix + "sst>";
        std::string sheet = "<worksheet><sheetData><row r=\"1\">";
        // Picks one item of each kind from the start, then the middle and the very end. 75000 % 3
        // is 0, giving "s75000", and 149999 % 3 is 2, giving "r149999". An empty item that was
        // skipped instead of counted would shift those behind it.
        const std::vector<int> used = {0, 1, 2, kItems / 2, kItems - 1};
        for (std::size_t i = 0; i < used.size(); ++i) {
            sheet += "<c r=\"" + engine::xlsx::CellReference(1, static_cast<int>(i) + 1) + "\" t=\"s\"><v>" +
                     std::to_string(used[i]) + "</v></c>";
        }
        sheet += "</row></sheetData></worksheet>";
        test_support::RewriteMember(Sample(), File("strings.xlsx"), "xl/sharedStrings.xml", &table);
        // Builds on the copy made just above, so the final file has both the new table and the
        // sheet that refers to it.
        test_support::RewriteMember(File("strings.xlsx"), File("table.xlsx"), "xl/worksheets/sheet1.xml",
                                    &sheet);
        const engine::xlsx::Sheet read = Workbook::Open(File("table.xlsx")).LoadSheet(0);
        const std::vector<std::string> texts = {"s0", "", "r2", "s75000", "r149999"};
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(read.CellText(1, static_cast<int>(i) + 1), texts[i]) << i;
        }
        // One item fewer than the table holds must be refused on opening, before any sheet is
        // loaded.
        EXPECT_THROW(Workbook::Open(File("table.xlsx"), {.sharedStrings = kItems - 1}), WorkbookError);
    }
}

// What one workbook may hold is bounded, so that a small file cannot take memory without bound; the
// refusal names the sheet and the cell, or the part.
TEST_F(WorkbookTest, RefusesAWorkbookBeyondWhatOneMayHold) {
    const std::string longest(engine::xlsx::kMaxCellCharacters, 'x');
    std::string accented;  // as many characters, in twice the bytes
    for (std::size_t i = 0; i < engine::xlsx::kMaxCellCharacters; ++i) {
        // Two bytes of UTF-8 for one character. A limit that counted bytes would refuse this text,
        // though it has exactly as many characters as allowed.
        accented += "\xC3\xA9";
    }
    // Beyond what writers write: the parts are made by hand.
    const std::string sheet = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" +
                              longest + "</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>" + accented +
                              "</t></is></c><c r=\"C1\" t=\"inlineStr\"><is><t>" + longest +
                              "x</t></is></c></row></sheetData></worksheet>";
    // Replaces only the table: the sheet of two.xlsx still refers to its strings, so B1 now points
    // at the text that is one character too long.
    const std::string shared = "<sst><si><t>" + accented + "</t></si><si><t>" + longest + "x</t></si></sst>";
    test_support::WriteWorkbook(File("two.xlsx"), {{"Texts", {{std::string("a"), std::string("b")}}}});
    test_support::RewriteMember(File("two.xlsx"), File("inline.xlsx"), "xl/worksheets/sheet1.xml", &sheet);
    test_support::RewriteMember(File("two.xlsx"), File("shared.xlsx"), "xl/sharedStrings.xml", &shared);
    // That C1 and B1 are named also shows that the cells before them passed, among them the
    // accented text at exactly the limit.
    for (const auto& [name, cell] : {std::pair("inline.xlsx", "C1"), std::pair("shared.xlsx", "B1")}) {
        try {
            const engine::xlsx::Sheet read = Workbook::Open(File(name)).LoadSheet(0);
            ADD_FAILURE() << name << " read";
        } catch (const WorkbookError& error) {
            EXPECT_EQ(error.what(), std::string("sheet Texts, cell ") + cell +
                                        ": a text of more than 32767 characters, the most a cell may hold");
        }
    }
    const std::string fits = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" +
                             accented + "</t></is></c></row></sheetData></worksheet>";
    test_support::RewriteMember(File("two.xlsx"), File("fits.xlsx"), "xl/worksheets/sheet1.xml", &fits);
    // At exactly the limit the text must come back whole, all 65534 bytes of it.
    EXPECT_EQ(Workbook::Open(File("fits.xlsx")).LoadSheet(0).CellText(1, 1), accented);

    test_support::WriteWorkbook(File("three.xlsx"),
                                {{"Three", {{std::string("a"), std::string("b")}, {CellValueOf(1.0)}}}});
    // The sheet holds A1, B1 and A2, so a limit of 3 is just enough. With 2, the third cell in
    // reading order is the one refused, and the message names A2.
    EXPECT_EQ(Workbook::Open(File("three.xlsx"), {.cellsPerSheet = 3}).LoadSheet(0).CellText(2, 1), "1");
    try {
        Workbook::Open(File("three.xlsx"), {.cellsPerSheet = 2}).LoadSheet(0);
        ADD_FAILURE() << "read";
    } catch (const WorkbookError& error) {
        EXPECT_STREQ(error.what(), "sheet Three, cell A2: more than 2 cells, the most one sheet may hold");
    }
    // The sample has two sheets. With a limit of 1, opening alone must throw, without a sheet
    // being loaded.
    EXPECT_EQ(Workbook::Open(Sample(), {.sheets = 2}).SheetNames().size(), 2u);
    try {
        Workbook::Open(Sample(), {.sheets = 1});
        ADD_FAILURE() << "opened";
    } catch (const WorkbookError& error) {
        EXPECT_STREQ(error.what(),
                     "part xl/workbook.xml lists more than 1 sheets, the most one workbook may hold");
    }
    // Only "a" and "b" are strings here; the number in A2 takes no place in the table, so 2 is
    // enough for three cells.
    EXPECT_NO_THROW(Workbook::Open(File("three.xlsx"), {.sharedStrings = 2}));
    try {
        Workbook::Open(File("three.xlsx"), {.sharedStrings = 1});
        ADD_FAILURE() << "opened";
    } catch (const WorkbookError& error) {
        EXPECT_STREQ(
            error.what(),
            "part xl/sharedStrings.xml has more than 1 shared strings, the most one workbook may hold");
    }
}

}  // namespace
