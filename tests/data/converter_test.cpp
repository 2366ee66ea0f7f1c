/*
 * Checks the workbook-to-JSON converter from end to end: a test writes a small workbook into a
 * temporary folder, runs the conversion and compares the output files byte for byte, along with
 * the captured log. In the sheets used here the first row gives the column types, the second the
 * field names, and records start at row 3. Some tests skip the workbook and call the parsing,
 * layout, script and UTF-8 helpers directly. Others damage a sheet's XML, or lower the size bound,
 * to show that a refused conversion throws and leaves the output folder as it was.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/log/log.h"
#include "engine/xlsx/workbook.h"
#include "src/data/excel_to_json.h"
#include "src/data/excel_value.h"
#include "tests/engine/xlsx/xlsx_fixture.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::LogLevel;
using test_support::CellValue;
using VellFramework::ExcelToJson;
using Rows = std::vector<std::vector<CellValue>>;

// The UTF-8 byte order mark. The JSON and header files the converter writes both start with it, so
// expected texts either add it or are compared after it is cut off.
const std::string kBom = "\xEF\xBB\xBF";

// Binary mode keeps "\r\n" and the byte order mark as they are on disk, which the exact
// comparisons depend on. A file that cannot be opened reads as an empty string, so a missing
// output shows up as a text mismatch.
std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes a text cell. Numeric cells are written as bare doubles such as 1.0, so the two kinds stay
// apart in the row lists.
CellValue T(const char* text) {
    return std::string(text);
}

// GoogleTest builds a new fixture for each test, so files and captured log lines never carry over
// from one test to the next. Within one test both pile up over repeated conversions.
class ConverterTest : public ::testing::Test {
protected:
    // The fixture never creates this folder, so a test can take its absence as proof that the
    // conversion stopped before writing.
    std::filesystem::path Out() const { return folder_.Path() / "out"; }

    // Converts a workbook named Book.xlsx with both outputs and returns the JSON text (without the mark).
    std::string Convert(const std::vector<test_support::SheetContent>& sheets) {
        // The file name is fixed, so a second call in the same test replaces the workbook, and its
        // output lands in the same Book.json and Book.h.
        const std::filesystem::path book = folder_.Path() / "Book.xlsx";
        test_support::WriteWorkbook(book, sheets);
        // With no output name given, the files take the workbook's own name, here "Book".
        ExcelToJson::ExcelToJsonConvertor(book.string(), Out().string(), Out().string(), true, true,
                                          std::nullopt);
        const std::string text = Slurp(Out() / "Book.json");
        // Text without the mark is returned unchanged, so this helper does not prove the mark is
        // there. Tests that care about it read the file with Slurp.
        return text.starts_with(kBom) ? text.substr(kBom.size()) : text;
    }
    // Returns the raw text, mark included, unlike Convert. It is only meaningful after a Convert
    // call, which turns the script output on.
    std::string Script() const { return Slurp(Out() / "Book.h"); }

    test_support::TempFolder folder_;
    engine::LogCapture log_;
};

// The "~note" column vanishes from the records although its cells are filled. Two records give an
// array, while one record gives a bare object with no brackets around it.
TEST_F(ConverterTest, IgnoredColumnsAreLeftOutAndOneRecordIsAnObject) {
    const Rows header = {{T("int"), T("string"), T("string")}, {T("id"), T("~note"), T("name")}};
    Rows two = header;
    two.push_back({1.0, T("n1"), T("a")});
    two.push_back({2.0, T("n2"), T("b")});
    EXPECT_EQ(
        Convert({{"S", two}}),
        "[\n  {\n    \"id\":1,\n    \"name\":\"a\"\n  },\n  {\n    \"id\":2,\n    \"name\":\"b\"\n  }\n]");
    EXPECT_TRUE(log_.Contains(LogLevel::Info, "S"));

    Rows one = header;
    one.push_back({1.0, T("n1"), T("a")});
    EXPECT_EQ(Convert({{"S", one}}), "{\n  \"id\":1,\n  \"name\":\"a\"\n}");
    EXPECT_THAT(Slurp(Out() / "Book.json"), ::testing::StartsWith(kBom));
}

// The second column has a type and a value but no name. That ends the header there, so "later" is
// lost too, although it is complete: only "id" reaches the JSON, the entry list and the script.
TEST_F(ConverterTest, AnEmptyNameEndsTheHeader) {
    const std::string json = Convert(
        {{"S", {{T("int"), T("int"), T("int")}, {T("id"), CellValue{}, T("later")}, {1.0, 2.0, 3.0}}}});
    EXPECT_EQ(json, "{\n  \"id\":1\n}");
    // The entry list is static and still holds the columns of the last conversion. The size is
    // asserted first because the next line indexes into it.
    ASSERT_EQ(ExcelToJson::list_Entry.size(), 1u);
    EXPECT_EQ(ExcelToJson::list_Entry[0].columnName, "id");
    EXPECT_THAT(Script(), ::testing::Not(::testing::HasSubstr("later")));
}

TEST_F(ConverterTest, ABlankRowEndsTheRecordsUnlessAListColumnFillsIt) {
    const Rows scalars = {{T("int"), T("string")}, {T("id"), T("name")}, {1.0, T("a")}, {2.0, T("b")}, {},
                          {5.0, T("after")}};
    EXPECT_EQ(Convert({{"S", scalars}}),
              "[\n  {\n    \"id\":1,\n    \"name\":\"a\"\n  },\n  {\n    \"id\":2,\n"
              "    \"name\":\"b\"\n  }\n]");
    // Types are row 1, names row 2 and the two records rows 3 and 4, so the blank row is reported
    // as row 5. The filled row after it is not read.
    EXPECT_EQ(log_.Count(LogLevel::Info, "第5行没有数据，结束"), 1);

    // Here the blank row 3 still becomes a record: an empty "int[]" cell parses to [0], which
    // counts as data. The scalar columns of that record fall back to null for the int and "" for
    // the string.
    const Rows withList = {{T("int"), T("string"), T("int[]")}, {T("id"), T("name"), T("ids")}, {}, {7.0}};
    EXPECT_EQ(Convert({{"S", withList}}),
              "[\n  {\n    \"id\":null,\n    \"name\":\"\",\n    \"ids\":[\n      0\n    ]\n  },\n  {\n    "
              "\"id\":7,\n"
              "    \"name\":\"\",\n    \"ids\":[\n      0\n    ]\n  }\n]");
}

TEST_F(ConverterTest, ParsesEachTypeName) {
    struct Case {
        std::string type, input, json;
    };
    // A scalar that does not parse gives null, while a bad list element gives 0, 0.0 or false, so
    // the list keeps its length: "1,x,3" becomes [1,0,3]. 2147483648 is one past the largest
    // 32-bit int. 9007199254740993 is 2^53 + 1, which a double cannot hold, so it only survives if
    // longs are parsed as integers. Texts keep their spaces, numbers and bools are trimmed.
    const std::vector<Case> cases = {
        {"string", "", "\"\""},
        {"string", " a ", "\" a \""},
        {"int", "3.5", "null"},
        {"int", " -42 ", "-42"},
        {"int", "+7", "7"},
        {"int", "2147483648", "null"},
        {"int", "", "null"},
        {"long", "9007199254740993", "9007199254740993"},
        {"float", "0.1", "0.1"},
        {"float", "1,234.5", "1234.5"},
        {"float", "1e3", "1000.0"},
        {"float", "nan", "null"},
        {"double", "-2.5E-3", "-0.0025"},
        {"double", "x", "null"},
        {"bool", " TRUE ", "true"},
        {"bool", "False", "false"},
        {"bool", "1", "null"},
        {"int[]", "1,x,3", "[1,0,3]"},
        {"int[]", "", "[0]"},
        {"string[]", "a, b", "[\"a\",\" b\"]"},
        {"string[]", "", "[\"\"]"},
        {"long[]", "5,,-6", "[5,0,-6]"},
        {"double[]", "1.5,y", "[1.5,0.0]"},
        {"bool[]", "true,no,FALSE", "[true,false,false]"},
    };
    for (const Case& c : cases) {
        nlohmann::ordered_json value;
        ExcelToJson::ParseValue(c.type, c.input, value);
        EXPECT_EQ(value.dump(), c.json) << c.type << " \"" << c.input << "\"";
    }
    // Values that do not parse are replaced silently; none of the inputs above may log anything.
    EXPECT_EQ(log_.Lines().size(), 0u);
}

// "float[]" is not among the supported list types. The column stays in the record as null and its
// neighbour converts as usual; with two records the error is logged twice.
TEST_F(ConverterTest, AnUnknownTypeLogsOncePerRowAndGivesNull) {
    const std::string json =
        Convert({{"S", {{T("float[]"), T("int")}, {T("v"), T("id")}, {T("1,2"), 1.0}, {T("3"), 2.0}}}});
    EXPECT_EQ(json,
              "[\n  {\n    \"v\":null,\n    \"id\":1\n  },\n  {\n    \"v\":null,\n    \"id\":2\n  }\n]");
    EXPECT_EQ(log_.Count(LogLevel::Error, "There is a data type error in the table==>float[]"), 2);
}

TEST_F(ConverterTest, ASheetMarkedWithATildeStopsTheConversion) {
    const Rows sheet = {{T("int")}, {T("id")}, {1.0}};
    const std::filesystem::path book = folder_.Path() / "Book.xlsx";
    test_support::WriteWorkbook(book, {{"~Draft", sheet}, {"Real", sheet}});
    ExcelToJson::ExcelToJsonConvertor(book.string(), Out().string(), "", true, false, std::nullopt);
    // The marked sheet comes first, and it ends the whole conversion instead of being skipped:
    // "Real" is never reached and not even the output folder is made.
    EXPECT_FALSE(std::filesystem::exists(Out()));
    EXPECT_TRUE(
        log_.Contains(LogLevel::Info, "[<color='green'>~Draft</color>] The sheet was ignored because of ~"));

    // A later "~" sheet leaves the earlier sheet's file; the given name replaces the workbook's.
    test_support::WriteWorkbook(book, {{"Real", sheet}, {"~Draft", {{T("int")}, {T("id")}, {2.0}}}});
    ExcelToJson::ExcelToJsonConvertor(book.string(), Out().string(), "", true, false, "Named");
    EXPECT_EQ(Slurp(Out() / "Named.json"), kBom + "{\n  \"id\":1\n}");
}

// Both columns are called "id", and the JSON keeps the value of the first, 1, instead of letting
// "x" overwrite it.
TEST_F(ConverterTest, TheLeftmostOfTwoColumnsWithOneNameWins) {
    EXPECT_EQ(Convert({{"S", {{T("int"), T("string")}, {T("id"), T("id")}, {1.0, T("x")}}}}),
              "{\n  \"id\":1\n}");
    EXPECT_EQ(Script(),
              kBom +
                  "#include <cstdint>\n#include <string>\n#include <vector>\r\n\r\nstruct Book\r\n{\r\n"
                  "       int id;\r\n\tstd::string id;\r\n\t\r\n};");
}

TEST_F(ConverterTest, TheRecordScriptOfTheLevelExample) {
    const std::filesystem::path script = Out() / "Level.h";
    // Each entry gives the column's position, type, name and whether it is ignored. The struct is
    // named after the script file, and "string[]" turns into a vector of strings.
    ExcelToJson::CreatScripts(
        {{1, "int", "id", false}, {2, "string", "~skip", true}, {3, "string[]", "names", false}},
        script.string());
    const std::string text = Slurp(script);
    // Asserted, not just expected, because the splitting below starts right after the mark.
    ASSERT_TRUE(text.starts_with(kBom));
    std::vector<std::string> lines;
    std::size_t start = kBom.size();
    // Splits at "\r\n" only. The three includes are joined by a bare "\n", so they stay together
    // as one element of the expected list.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    // The closing "};" has no line end after it, so the loop leaves it over and it is added here.
    lines.push_back(text.substr(start));
    EXPECT_THAT(lines, ::testing::ElementsAre("#include <cstdint>\n#include <string>\n#include <vector>", "",
                                              "struct Level", "{", "       int id;",
                                              "\tstd::vector<std::string> names;", "\t", "};"));
    // Without columns the struct still gets its one indented line, only with nothing on it.
    ExcelToJson::CreatScripts({}, script.string());
    EXPECT_THAT(Slurp(script), ::testing::HasSubstr("{\r\n       \r\n};"));
}

TEST_F(ConverterTest, LaysOutCompactJson) {
    // Each level of nesting indents by two spaces. An empty array or object still opens an
    // indented blank line, so "[]" becomes "[\n  \n]", and white space around the whole text is
    // dropped.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[[1,2],[3]]", "[\n  [\n    1,\n    2\n  ],\n  [\n    3\n  ]\n]"},
        {"[]", "[\n  \n]"},
        {"{\"a\":{}}", "{\n  \"a\":{\n    \n  }\n}"},
        {"  7  ", "7"},
        // Texts keep their brackets and commas.
        {"{\"s\":\"a,[b]{\\\"}\"}", "{\n  \"s\":\"a,[b]{\\\"}\"\n}"},
    };
    for (const auto& [compact, laidOut] : cases) {
        EXPECT_EQ(ExcelToJson::ParseToJson(compact), laidOut) << compact;
    }
    // The argument is a depth, not a number of spaces: 3 gives six spaces, and a negative depth
    // gives none.
    EXPECT_EQ(ExcelToJson::getSpace(3), "      ");
    EXPECT_EQ(ExcelToJson::getSpace(-1), "");
}

// Records are laid out as they are made, in chunks of rows on helper threads when allowed; the text must
// be what the layout makes of the compact records.
TEST_F(ConverterTest, ManyRecordsOnSeveralThreadsAreLaidOutAsTheCompactText) {
    Rows rows = {{T("int"), T("double"), T("~note"), T("string"), T("bool")},
                 {T("id"), T("ratio"), T("~note"), T("name"), T("flag")}};
    constexpr int kRecords = 9000;  // the blank row after them falls inside the third chunk of rows
    std::string compact = "[";
    for (int i = 0; i < kRecords; ++i) {
        const std::string flag = i % 3 ? "true" : "FALSE";
        rows.push_back({static_cast<double>(i), i / 8.0, T("skip"), CellValue{"n" + std::to_string(i)},
                        CellValue{flag}});
        // The expected text is built without the workbook. An ordered_json keeps the fields in the
        // order they are added, which must match the column order with "~note" left out.
        nlohmann::ordered_json record;
        ExcelToJson::ParseValue("int", std::to_string(i), record["id"]);
        // Eighths have at most three decimals, so the six that std::to_string writes hold the
        // value exactly: 1 / 8.0 becomes "0.125000" and parses back to 0.125.
        ExcelToJson::ParseValue("double", std::to_string(i / 8.0), record["ratio"]);
        record["name"] = "n" + std::to_string(i);
        ExcelToJson::ParseValue("bool", flag, record["flag"]);
        compact += (i > 0 ? "," : "") + record.dump();
    }
    compact += "]";
    // The blank row ends the records, since this sheet has no list column. The 4000 filled rows
    // after it must not show up in the output, even when helper threads share out the rows.
    rows.emplace_back();
    for (int i = 0; i < 4000; ++i) {
        rows.push_back({1.0});
    }
    const std::filesystem::path book = folder_.Path() / "Book.xlsx";
    test_support::WriteWorkbook(book, {{"S", rows}});
    // Two header rows and 9000 records come first, so the blank row is row 9003.
    const std::string blankRow = "第" + std::to_string(kRecords + 3) + "行没有数据，结束";
    for (const unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        ExcelToJson::ExcelToJsonConvertor(book.string(), Out().string(), "", true, false, std::nullopt,
                                          threads);
        const std::string json = Slurp(Out() / "Book.json");
        const std::string expected = kBom + ExcelToJson::ParseToJson(compact);
        // Finds the first difference only for the failure message. The texts are compared inside
        // EXPECT_TRUE because EXPECT_EQ would print both of these very long strings in full.
        const auto differ = std::mismatch(json.begin(), json.end(), expected.begin(), expected.end());
        EXPECT_TRUE(json == expected)
            << "from offset " << differ.first - json.begin() << ": "
            << std::string(differ.first, std::min(differ.first + 80, json.end()))
            << "\ninstead of: " << std::string(differ.second, std::min(differ.second + 80, expected.end()));
        // The log capture spans both passes, so the count is 1 after the first and 2 after the
        // second: the end of the data is reported once per conversion, however many threads run.
        EXPECT_EQ(log_.Count(LogLevel::Info, blankRow), threads == 1 ? 1 : 2);
    }

    // A single record stays one object.
    test_support::WriteWorkbook(book, {{"S", {{T("int[]")}, {T("ids")}, {T("1,2")}}}});
    ExcelToJson::ExcelToJsonConvertor(book.string(), Out().string(), "", true, false, std::nullopt, 4);
    EXPECT_EQ(Slurp(Out() / "Book.json"), kBom + "{\n  \"ids\":[\n    1,\n    2\n  ]\n}");
}

// A workbook that is not there is reported through the log and the call returns normally, whereas
// a damaged one throws.
TEST_F(ConverterTest, AMissingWorkbookIsLoggedAndWritesNothing) {
    const std::filesystem::path absent = folder_.Path() / "absent.xlsx";
    ExcelToJson::ExcelToJsonConvertor(absent.string(), Out().string(), "", true, false, std::nullopt);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "Not File: " + absent.string()));
    EXPECT_FALSE(std::filesystem::exists(Out()));
}

TEST_F(ConverterTest, ABrokenLaterSheetLeavesNoOutput) {
    const std::filesystem::path good = folder_.Path() / "good.xlsx";
    const std::filesystem::path bad = folder_.Path() / "Book.xlsx";
    test_support::WriteWorkbook(
        good, {{"A", {{T("int")}, {T("id")}, {1.0}}}, {"B", {{T("int")}, {T("id")}, {2.0}}}});
    // Both elements are left open, so the second sheet is not well-formed XML while the first
    // stays readable.
    const std::string broken = "<worksheet><sheetData>";
    test_support::RewriteMember(good, bad, "xl/worksheets/sheet2.xml", &broken);
    EXPECT_THROW(
        ExcelToJson::ExcelToJsonConvertor(bad.string(), Out().string(), "", true, false, std::nullopt),
        engine::xlsx::WorkbookError);
    EXPECT_FALSE(std::filesystem::exists(Out() / "Book.json"));
    // is_empty throws for a path that does not exist, so this also shows that the folder had been
    // made by then, and that no partial file was left in it.
    EXPECT_TRUE(std::filesystem::is_empty(Out()));
}

// Number cells reach the JSON with all their digits instead of as 1E+15, in a string column too.
// 9007199254740992 is 2^53, up to which a double holds every whole number. The larger values in
// the "ids" column are therefore given as text, and come through digit for digit.
TEST_F(ConverterTest, WholeNumbersKeepEveryDigit) {
    const Rows sheet = {{T("long"), T("string"), T("double"), T("long[]")},
                        {T("id"), T("code"), T("amount"), T("ids")},
                        {1e15, 1e15, 1e15, T("9007199254740993,-1")},
                        {9007199254740992.0, -1e15, 9007199254740992.0, T("123456789012345678")}};
    EXPECT_EQ(Convert({{"S", sheet}}),
              "[\n  {\n    \"id\":1000000000000000,\n    \"code\":\"1000000000000000\",\n"
              "    \"amount\":1000000000000000.0,\n    \"ids\":[\n      9007199254740993,\n      -1\n    ]\n"
              "  },\n  {\n    \"id\":9007199254740992,\n    \"code\":\"-1000000000000000\",\n"
              "    \"amount\":9007199254740992.0,\n    \"ids\":[\n      123456789012345678\n    ]\n  }\n]");
}

// A cell that cannot go into the JSON as it is refuses the workbook, naming the sheet and the cell, and
// leaves what an earlier conversion wrote.
TEST_F(ConverterTest, RefusesCellsThatCannotBeWrittenExactly) {
    const std::filesystem::path book = folder_.Path() / "Book.xlsx";
    test_support::WriteWorkbook(book, {{"S", {{T("string")}, {T("name")}, {T("kept")}}}});
    ExcelToJson::ExcelToJsonConvertor(book.string(), Out().string(), "", true, false, std::nullopt);
    // This earlier result is what each refused conversion below must leave untouched.
    const std::string before = Slurp(Out() / "Book.json");

    // The sheet is written as raw XML so that a cell can hold exactly "1E+17" or bytes that are
    // not UTF-8. The fixed first row sets the types: A is long, B string, C string[] and D long[].
    const auto sheetWith = [](const std::string& rows) {
        return "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>long</t></is></c>"
               "<c r=\"B1\" t=\"inlineStr\"><is><t>string</t></is></c><c r=\"C1\" t=\"inlineStr\"><is>"
               "<t>string[]</t></is></c><c r=\"D1\" t=\"inlineStr\"><is><t>long[]</t></is></c></row>" +
               rows + "</sheetData></worksheet>";
    };
    // Kept apart from the type row because the last case brings its own second row, with a broken
    // field name.
    const std::string names =
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>id</t></is></c><c r=\"B2\" t=\"inlineStr\"><is>"
        "<t>name</t></is></c><c r=\"C2\" t=\"inlineStr\"><is><t>tags</t></is></c><c r=\"D2\" "
        "t=\"inlineStr\"><is><t>ids</t></is></c></row>";
    const auto cell = [](const std::string& reference, const std::string& text) {
        return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
    };
    // 0xC3 opens a two-byte sequence, but 0x28 is a plain "(" and cannot continue it.
    const std::string notUtf8 = " is not \xC3\x28 UTF-8";
    struct Case {
        std::string rows;
        std::string message;
    };
    // The bad value may be a scalar, one element of a list or a field name. In "a,-9.2E+18" the
    // element "a" would just become 0, and it is the second element that refuses the cell. The B4
    // case has a good row 3 before it, so records already made must be dropped as well.
    const std::vector<Case> cases = {
        {names + "<row r=\"3\"><c r=\"A3\"><v>1E+17</v></c></row>",
         "sheet S, cell A3: 1E+17 is a whole number beyond 2^53, which the workbook does not keep exactly; "
         "write it as text"},
        {names + "<row r=\"3\">" + cell("D3", "a,-9.2E+18") + "</row>",
         "sheet S, cell D3: -9.2E+18 is a whole number beyond 2^53, which the workbook does not keep "
         "exactly; write it as text"},
        {names + "<row r=\"3\"><c r=\"A3\"><v>1</v></c></row><row r=\"4\">" + cell("B4", notUtf8) + "</row>",
         "sheet S, cell B4: text that is not valid UTF-8"},
        {names + "<row r=\"3\">" + cell("C3", "a," + notUtf8) + "</row>",
         "sheet S, cell C3: text that is not valid UTF-8"},
        {"<row r=\"2\">" + cell("A2", "id") + cell("B2", "name\xFF") + "</row>",
         "sheet S, cell B2: a field name that is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string part = sheetWith(c.rows);
        test_support::RewriteMember(book, folder_.Path() / "Bad.xlsx", "xl/worksheets/sheet1.xml", &part);
        for (const unsigned threads : {1u, 4u}) {
            try {
                // The output name is given as "Book" although the file is Bad.xlsx, so the
                // conversion aims at the very file that has to survive.
                ExcelToJson::ExcelToJsonConvertor((folder_.Path() / "Bad.xlsx").string(), Out().string(), "",
                                                  true, false, "Book", threads);
                ADD_FAILURE() << "converted";
            } catch (const VellFramework::ConversionError& error) {
                EXPECT_EQ(error.what(), c.message);
            }
            EXPECT_EQ(Slurp(Out() / "Book.json"), before);
            // Exactly one entry, Book.json, may be in the folder, so a refused conversion cannot
            // leave a temporary file behind.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Out()), {}), 1)
                << "a file left beside";
        }
    }
}

TEST(Utf8Test, AcceptsOnlyWellFormedText) {
    // The third text holds sequences of two, three and four bytes and ends with U+10FFFF, the
    // highest code point. The last rejected one is the code point right after it.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},
        {"plain ASCII text longer than one word", true},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", true},
        {"\xFF", false},
        {"abcdefgh\x80", false},      // a stray continuation after a whole word
        {"\xC3\x28", false},          // a lead without its continuation
        {"\xE2\x82", false},          // cut short
        {"\xC0\xAF", false},          // overlong
        {"\xE0\x80\xAF", false},      // overlong
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
    };
    for (const auto& [text, valid] : cases) {
        // PrintToString escapes the invalid bytes, so a failure message stays readable.
        EXPECT_EQ(VellFramework::IsValidUtf8(text), valid) << ::testing::PrintToString(text);
    }
}

// The JSON one workbook may make is bounded: a conversion that passes the bound is refused at the row
// where it does, on one thread or several, and writes nothing.
TEST_F(ConverterTest, RefusesMoreJsonThanOneWorkbookMayMake) {
    // Laid out, a record takes between about 40 and 50 bytes, so 20000 of them come to over 800000
    // bytes but less than 1000000. That is far past the first bound of 100000 and well within the
    // 2000000 used at the end.
    Rows rows = {{T("int"), T("string")}, {T("id"), T("name")}};
    for (int i = 0; i < 20000; ++i) {
        rows.push_back({static_cast<double>(i), CellValue{"name " + std::to_string(i)}});
    }
    const std::filesystem::path book = folder_.Path() / "Book.xlsx";
    test_support::WriteWorkbook(book, {{"S", rows}});
    for (const unsigned threads : {1u, 4u}) {
        try {
            ExcelToJson::ExcelToJsonConvertor(book.string(), Out().string(), "", true, false, std::nullopt,
                                              threads, 100000);
            ADD_FAILURE() << "converted";
        } catch (const VellFramework::ConversionError& error) {
            // The pattern accepts any row number, so only the wording, the sheet and the bound are
            // fixed.
            EXPECT_THAT(error.what(), ::testing::MatchesRegex(
                                          "sheet S, row [0-9]+: the JSON grows past 100000 bytes, more than "
                                          "one workbook may make"));
        }
        // Either state will do: the folder was never made, or it was made and holds nothing.
        EXPECT_TRUE(!std::filesystem::exists(Out()) || std::filesystem::is_empty(Out()));
    }
    ExcelToJson::ExcelToJsonConvertor(book.string(), Out().string(), "", true, false, std::nullopt, 4,
                                      2000000);
    // Ending with the last record shows that the text was not cut off under the larger bound.
    EXPECT_THAT(Slurp(Out() / "Book.json"), ::testing::EndsWith("\"name 19999\"\n  }\n]"));
}

}  // namespace
