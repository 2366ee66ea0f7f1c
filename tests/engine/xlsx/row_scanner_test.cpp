/*
 * Holds the quick row scanner to the results of the general XML parser. The same rows go through
 * both routes into separate sheet builders, and each finished sheet, or the error thrown on the
 * way, is turned into a string so that the two can be compared directly. The quick route may stop
 * early and hand the remainder to the general parser on the same builder, so the tests also check
 * how much it took. Further tests cover cell order, the limits of the grid and the text form of
 * numbers.
 */
#include "engine/xlsx/row_scanner.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/xlsx/shared_strings.h"
#include "engine/xlsx/sheet_builder.h"
#include "engine/xlsx/xml_rows.h"

namespace {

using engine::xlsx::SheetBuilder;

// Goes to the builders and the parser as the name of the part, and comes back in the text of their
// errors.
const std::string kPart = "xl/worksheets/sheet1.xml";

std::shared_ptr<const engine::xlsx::SharedStrings> Shared() {
    auto shared = std::make_shared<engine::xlsx::SharedStrings>();
    shared->text = "zeroone";
    // Each item is an offset and a length into the joined text: {0, 4} is "zero" and {4, 3} is
    // "one". Only the indexes 0 and 1 exist, so a cell that asks for 7 is out of range.
    shared->items = {{0, 4}, {4, 3}};
    return shared;
}

// Every cell of the used range, or the error.
std::string Describe(SheetBuilder& builder) {
    // Finishing comes first, as the sheet's extent and texts are read from the finished sheet.
    // Empty cells are left out of the string but still count in the extent, as in "3x3 1,1=[4]".
    const engine::xlsx::Sheet sheet = builder.Finish();
    std::string out = std::to_string(sheet.LastRow()) + "x" + std::to_string(sheet.LastColumn());
    for (int row = 1; row <= sheet.LastRow(); ++row) {
        for (int column = 1; column <= sheet.LastColumn(); ++column) {
            const std::string_view text = sheet.CellText(row, column);
            if (!text.empty()) {
                out +=
                    " " + std::to_string(row) + "," + std::to_string(column) + "=[" + std::string(text) + "]";
            }
        }
    }
    return out;
}

// The rows read the quick way where it can, the way the sheet reader does; `taken` is what it took.
std::string ReadQuick(std::string rows, std::size_t& taken) {
    SheetBuilder builder("S", Shared(), kPart);
    try {
        // Set before the general parser runs, so the caller can still check the amount taken when
        // the remainder throws.
        taken = engine::xlsx::ScanRows(rows, builder);
        if (taken < rows.size()) {
            // Goes on with the same builder from the first character the scanner left, so the
            // cells already added stay and none is read twice.
            engine::xlsx::ParseXmlRows(rows.data() + taken, rows.size() - taken, builder, kPart);
        }
        return Describe(builder);
    } catch (const engine::xlsx::WorkbookError& error) {
        return std::string("error: ") + error.what();
    }
}

std::string ReadGeneral(std::string rows) {
    SheetBuilder builder("S", Shared(), kPart);
    try {
        engine::xlsx::ParseXmlRows(rows.data(), rows.size(), builder, kPart);
        return Describe(builder);
    } catch (const engine::xlsx::WorkbookError& error) {
        return std::string("error: ") + error.what();
    }
}

TEST(RowScannerTest, ReadsRowsAsTheGeneralParserDoes) {
    struct Case {
        std::string rows;
        bool quick;  // the scanner takes all of it
    };
    // A false case has something the scanner leaves to the general parser, such as a comment,
    // CDATA, blanks around "=", a character beyond ASCII or broken markup. Place matters: an
    // entity inside a formula does not stop the scanner, while one in the text of a cell does. The
    // empty input counts as taken whole, since 0 of 0 characters are left.
    const std::vector<Case> cases = {
        {R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="b"><v>0</v></c></row>)",
         true},
        {R"(<row r="2" spans="1:3"><c r="A2" s="1" t="inlineStr"><is><t>a b</t></is></c><c r="C2" t="str">)"
         R"(<f>A1&amp;"x"</f><v>1x</v></c></row>)",
         true},
        {R"(<row r="2"><c r="A2" t="str"><f>SUM(A1)</f><v>4</v></c><c r="B2"><v>0.125</v></c></row>)", true},
        {"<row r='3'>\n  <c r='A3' t='inlineStr'><is><r><rPr><b/></rPr><t>h</t></r><r><t "
         "xml:space=\"preserve\">"
         " i </t></r><rPh sb=\"0\"><t>ph</t></rPh></is></c>\n</row>\n",
         true},
        {R"(<x:row r="1"><x:c r="A1" t="inlineStr"><x:is><x:t>p</x:t></x:is></x:c></x:row>)", true},
        {R"(<row><c><v>1</v></c><c><v>2</v></c></row><row><c r="C2"><v>3</v></c><c><v>4</v></c></row>)",
         true},
        {R"(<row r="1"><c r="B1"><v>2</v></c><c r="A1"><v>1</v></c><c r="B1"><v>3</v></c></row>)", true},
        {R"(<row r="5"><c r="A5"><v>1</v></c></row><row r="4"><c r="A4"><v/></c><c r="B4"><v></v></c></row>)",
         true},
        {R"(<row r="1"><c r="A1"><v> </v></c><c r="B1"><v>1</v><v>2</v></c><c r="C1" t="e"><v>#N/A</v></c></row>)",
         true},
        {R"(<row r="1"><c r="A1" t="inlineStr"><v>9</v><is><t>t</t></is><is><t>u</t></is></c></row>)", true},
        {R"(<row r="1"><c r="A1" t="s"><is><t>x</t></is><v>0</v></c><c r="B1"><v>1e-5</v></c></row>)", true},
        {"text between <row r=\"1\"><c r=\"A1\"><v>1</v></c></row> rows <other><c "
         "r=\"B1\"><v>5</v></c></other>",
         true},
        {"<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a&lt;b &#65;</t></is></c></row>", false},
        {"<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><!-- note --><row r=\"2\"><c "
         "r=\"A2\"><v>2</v></c></row>",
         false},
        {"<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t><![CDATA[x]]></t></is></c></row>", false},
        {"<row r=\"1\"><c r=\"A1\"><v>1</v></c><?pi x?></row>", false},
        {"<row r = \"1\"><c r=\"A1\"><v>1</v></c></row>", false},
        {"<row r=\"+1\"><c><v>1</v></c></row><row r=\"0x2\"><c><v>2</v></c></row>", false},
        {"<row r=\"1\"><c r=\"A1\"><v>1<b/></v></c></row>", false},
        {"<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>caf\xC3\xA9</t></is></c><\xC3\xA9/></row>", false},
        {std::string("<row r=\"1\"><c r=\"A1\"><v>1\0</v></c></row>", 34), false},
        {"<row r=\"1\"><c r=\"A1\"><v>1</v></c>", false},
        {"<row r=\"1\"><c r=\"A1\"><v>1</v></d></row>", false},
        {"<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>", false},
        {"<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row><row r=\"2\"><c r=\"A2\"><v>1</v></row>", false},
        {"<row r=\"1\"><c r=\"A1\" t=\"s\"><v> +1x</v></c><c r=\"B1\" t=\"s\"><v>-0</v></c></row>", true},
        {"<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>", false},
        {"<row r=\"1048577\"><c><v>1</v></c></row>", false},
        {"<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c r=\"A2\" "
         "t=\"x\"y=\"1\"><v>1</v></c></row>",
         false},
        {"<row r=\"1\"><c r=\"A1\" a=\"<\"><v>1</v></c></row>", false},
        {"<row r=\"1\"><c "
         "r=\"A1\"><x><x><x><x><x><x><x><x><x><x><x><x><x><x><x><x><x><x><x><x><x><x><x><x><x><x><x><x><x><x>"
         "<x><x>"
         "<x><x></x></x></x></x></x></x></x></x></x></x></x></x></x></x></x></x></x></x></x></x></x></x></x>"
         "</x></x></x></x></x></x></x></x></x></x></x><v>3</v></c></row>",
         false},
        {"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        std::size_t taken = 0;
        // Errors are compared as strings too, so both routes must fail with the same message.
        // Where rows hold two faults, such as the index 7 followed by a missing end tag, they must
        // also agree on which one is reported.
        EXPECT_EQ(ReadQuick(c.rows, taken), ReadGeneral(c.rows));
        // Checked in both directions: a scanner that gives up on rows it should manage fails here,
        // even though the fallback would still produce the right cells.
        EXPECT_EQ(taken == c.rows.size(), c.quick) << "taken " << taken << " of " << c.rows.size();
    }
}

TEST(RowScannerTest, CellsOutOfOrderAreSortedAndTheLastTextAtAPlaceWins) {
    std::size_t taken = 0;
    // B3 gets "2", then "3", then an empty value, which does not erase the "3". Row 1 comes after
    // row 3 yet is listed first, and its cell without a reference lands in A1. The extent 3x3
    // takes its rows from row 3 and its columns from C1.
    EXPECT_EQ(
        ReadQuick("<row r=\"3\"><c r=\"B3\"><v>2</v></c><c r=\"A3\"><v>1</v></c><c r=\"B3\"><v>3</v></c>"
                  "<c r=\"B3\"><v/></c></row><row r=\"1\"><c><v>4</v></c><c r=\"C1\"><v>5</v></c></row>",
                  taken),
        "3x3 1,1=[4] 1,3=[5] 3,1=[1] 3,2=[3]");
}

TEST(RowScannerTest, RefusesCellsBeyondTheGrid) {
    // XFE is column 16385, one past the last. The row 9999999999 does not fit in 32 bits and the
    // long run of letters overflows as a column number, so both must be refused rather than wrap
    // round to a valid place.
    for (const std::string rows :
         {"<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>", "<row r=\"9999999999\"><c><v>1</v></c></row>",
          "<row r=\"1\"><c r=\"AAAAAAAAAAAAAAAAAA1\"><v>1</v></c></row>"}) {
        EXPECT_EQ(ReadGeneral(rows),
                  "error: part " + kPart + " has a cell beyond the last row or column of a sheet")
            << rows;
    }
    // The last cell that is allowed: XFD is 24 * 676 + 6 * 26 + 4 = 16384, and 1048576 is the last
    // row. The scanner must take it without falling back.
    std::string corner = "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>";
    SheetBuilder builder("S", Shared(), kPart);
    EXPECT_EQ(engine::xlsx::ScanRows(corner, builder), corner.size());
    const engine::xlsx::Sheet sheet = builder.Finish();
    EXPECT_EQ(sheet.CellText(1048576, 16384), "1");
}

TEST(RowScannerTest, NumbersTakeTheirShortestForm) {
    // The reference: the shortest text that reads back as the same double; whole numbers in full.
    const auto shortest = [](const std::string& raw) {
        double value = 0;
        std::from_chars(raw.data(), raw.data() + raw.size(), value);
        // Zero is left to to_chars, since the cast would turn "-0" into "0". Whole numbers go
        // through the cast because to_chars would shorten 100000 to "1e+05". The cast is only
        // defined while the value fits in a long long, so anything added to `raws` has to stay
        // within that.
        if (std::trunc(value) == value && value != 0) {
            return std::to_string(static_cast<long long>(value));
        }
        char buffer[64];
        return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    };
    std::vector<std::string> raws = {"0.5",
                                     "-0.25",
                                     "0.0001",
                                     "0.001",
                                     "1e-5",
                                     "3.50",
                                     "03.5",
                                     "-0",
                                     "0",
                                     "007",
                                     "1.",
                                     ".5",
                                     "12345678901234.5",
                                     "0.1234567890123456",
                                     "123456789012345",
                                     "1e5",
                                     "-1.5e-300",
                                     "0.30000000000000004"};
    // Adds 60000 texts: eighths from -1000 to 1499.875, small values up to 0.0019999 that cross
    // from exponent to plain notation, and products up to about 24.7 million. For instance, 0.0001
    // becomes "1e-04", which is shorter, while 0.001 stays as it is because both forms have five
    // characters.
    for (int i = 0; i < 20000; ++i) {
        char buffer[64];
        raws.emplace_back(buffer, std::to_chars(buffer, buffer + sizeof buffer, i / 8.0 - 1000.0).ptr);
        raws.emplace_back(buffer, std::to_chars(buffer, buffer + sizeof buffer, i * 1e-7).ptr);
        raws.emplace_back(buffer, std::to_chars(buffer, buffer + sizeof buffer, i * 1234.5678).ptr);
    }
    for (const std::string& raw : raws) {
        std::string out;
        engine::xlsx::AppendNumber(raw, out);
        double value = 0;
        const bool number =
            std::from_chars(raw.data(), raw.data() + raw.size(), value).ptr == raw.data() + raw.size();
        // Text that is not a number to its last character is expected back unchanged. ASSERT stops
        // at the first mismatch instead of reporting thousands.
        ASSERT_EQ(out, number ? shortest(raw) : raw) << raw;
    }

    // Whole numbers print in full up to 2^53; beyond it only the stored text has the cell's digits.
    const std::vector<std::pair<std::string, std::string>> whole = {
        {"1E+15", "1000000000000000"},
        {"1.0E15", "1000000000000000"},
        {"-1e15", "-1000000000000000"},
        {"9.007199254740992E15", "9007199254740992"},
        {"1234567890123456", "1234567890123456"},
        {"9007199254740993", "9007199254740993"},
        {"12345678901234567890", "12345678901234567890"},
        {"1E+20", "1E+20"},
        {"100000000000000000000.5", "100000000000000000000.5"},
        {"-1.5e300", "-1.5e300"},
    };
    // 9007199254740993 is 2^53 + 1, which no double can hold: reading it would give a number
    // ending in 992, so the stored digits are kept. "1E+20" is beyond the limit as well and keeps
    // its exponent.
    for (const auto& [raw, text] : whole) {
        std::string out;
        engine::xlsx::AppendNumber(raw, out);
        EXPECT_EQ(out, text) << raw;
    }
}

}  // namespace
