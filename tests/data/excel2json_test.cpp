/*
 * Runs the excel2json executable as a separate process and checks what a caller can see of it:
 * exit status, printed text and the files it leaves. Each test builds its input in a temporary
 * folder, starts the converter on it and compares the results. Excel2Json does this through a
 * shell pipe; the signal test forks for itself, because it must know the converter's process id.
 * The expected statuses are 0 for success, 1 for a workbook that cannot be read or converted, and
 * 2 for arguments that cannot be followed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/engine/xlsx/xlsx_fixture.h"
#include "tests/support/app_fixture.h"

namespace {

// `status` stays -1 when there is no exit code to report, a value none of the expectations accept.
// `err` holds whichever stream was captured, so it is standard output when that was asked for.
struct Outcome {
    int status = -1;
    std::string err;
};

// Runs excel2json with `arguments`, capturing stderr (or stdout).
Outcome Excel2Json(const std::string& arguments, bool stdout = false) {
    // Redirections take effect from left to right: standard error is first pointed at the pipe,
    // and only then is standard output thrown away. The other order would send both to /dev/null.
    // The arguments reach the shell unquoted, so a path with a space in it would arrive as two
    // arguments.
    const std::string command =
        std::string(EXCEL2JSON_PATH) + " " + arguments + (stdout ? " 2>/dev/null" : " 2>&1 >/dev/null");
    Outcome run;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 512> buffer{};
    // A line longer than 511 characters comes in several pieces, which the appending joins again.
    // The loop runs until the stream ends, so the converter has finished writing before the pipe
    // is closed.
    while (std::fgets(buffer.data(), buffer.size(), pipe)) {
        run.err += buffer.data();
    }
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not the exit code itself: the code has to be extracted, and it
    // exists only after a normal exit.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class Excel2JsonTest : public ::testing::Test {
protected:
    // googletest makes a new fixture for each test, so a name given here cannot meet a file from
    // another test.
    std::string P(const std::string& name) const { return (folder_.Path() / name).string(); }
    test_support::TempFolder folder_;
};

TEST_F(Excel2JsonTest, ConvertsAndWritesTheScript) {
    using test_support::CellValue;
    // The first row holds the column types, the second the field names, and records start at the
    // third.
    test_support::WriteWorkbook(
        P("Level.xlsx"),
        {{"Sheet1", {{CellValue{std::string("int")}}, {CellValue{std::string("id")}}, {1.0}}}});
    const Outcome run =
        Excel2Json(P("Level.xlsx") + " --json-dir " + P("json") + " --script-dir " + P("scripts"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, ::testing::HasSubstr("Sheet1"));
    EXPECT_TRUE(std::filesystem::exists(P("json/Level.json")));
    EXPECT_TRUE(std::filesystem::exists(P("scripts/Level.h")));

    // Without --script-dir no header is written, and --name replaces the workbook's own name,
    // Level, in the output.
    EXPECT_EQ(Excel2Json(P("Level.xlsx") + " --json-dir " + P("json") + " --name Other").status, 0);
    EXPECT_TRUE(std::filesystem::exists(P("json/Other.json")));
    EXPECT_FALSE(std::filesystem::exists(P("json/Other.h")));
}

TEST_F(Excel2JsonTest, ExitStatusForUnreadableWorkbooksAndBadArguments) {
    // An xlsx file is a zip archive, so plain text under that name exists but cannot be opened as
    // a workbook.
    std::ofstream(P("text.xlsx")) << "no zip";
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    // The first two cases fail on the workbook and give 1, the others fail on the command line and
    // give 2. Several of the latter name text.xlsx, which is unreadable too, yet expect only the
    // argument's message: arguments are judged before the workbook is opened.
    const std::vector<Case> cases = {
        {P("text.xlsx") + " --json-dir " + P("j"), 1,
         "cannot read " + P("text.xlsx") + ": not a zip archive (Not a zip archive)"},
        {P("absent.xlsx") + " --json-dir " + P("j"), 1, "cannot read " + P("absent.xlsx") + ": no such file"},
        {"", 2, "missing argument WORKBOOK"},
        {P("text.xlsx"), 2, "missing argument --json-dir"},
        {P("text.xlsx") + " --json-dir", 2, "missing value for --json-dir"},
        {P("text.xlsx") + " --json-dir j --verbose", 2, "unknown option --verbose"},
        {"a.xlsx b.xlsx --json-dir j", 2, "unexpected argument b.xlsx"},
        {P("text.xlsx") + " --json-dir j --sheet", 2, "missing value for --sheet"},
        {P("text.xlsx") + " --list-sheets --json-dir j", 2,
         "--list-sheets converts nothing: it takes no other option"},
    };
    for (const Case& c : cases) {
        const Outcome run = Excel2Json(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        // Comparing the whole text also shows that nothing but this one line goes to standard
        // error.
        EXPECT_EQ(run.err, "excel2json: " + c.message + "\n") << c.arguments;
    }
    EXPECT_FALSE(std::filesystem::exists(P("j")));
}

// A file that is missing or is not JSON makes parse throw, which fails the calling test.
nlohmann::json ReadJson(const std::string& path) {
    std::ifstream file(path);
    return nlohmann::json::parse(file);
}

// What a content tool asks for: the sheets' names, one sheet of several rather than the last, and the
// cell of every value, empty cells too, so that a refusal can name it.
TEST_F(Excel2JsonTest, ConvertsTheSheetAskedForAndNamesTheCellOfEveryValue) {
    using test_support::CellValue;
    const auto text = [](const char* value) { return CellValue{std::string(value)}; };
    // With two header rows, record i of the list comes from sheet row i + 3. The last row of First
    // has a number but no label, to show how an empty cell is reported.
    test_support::WriteWorkbook(P("Book.xlsx"), {{"First",
                                                  {{text("int"), text("string")},
                                                   {text("id"), text("label")},
                                                   {1.0, text("one")},
                                                   {2.5, text("two")},
                                                   {3.0, CellValue{}}}},
                                                 {"Second", {{text("int")}, {text("id")}, {9.0}}}});
    // The list goes to standard output, hence the `true`; it is then found in `err`.
    const Outcome listed = Excel2Json(P("Book.xlsx") + " --list-sheets", true);
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.err, "[\"First\",\"Second\"]\n");

    const Outcome run =
        Excel2Json(P("Book.xlsx") + " --json-dir " + P("json") + " --name F --sheet First --cells");
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json records = ReadJson(P("json/F.json"));
    // The row with the empty label still counts as a record. The check is an ASSERT because the
    // lines below index into the list.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["label"], "one");
    const nlohmann::json cells = ReadJson(P("json/F.cells.json"));
    EXPECT_EQ(cells["sheet"], "First");
    EXPECT_EQ(cells["columns"], (nlohmann::json{{"id", "A"}, {"label", "B"}}));
    ASSERT_EQ(cells["records"].size(), 3u);
    // The first record is in row 3 and `id` in column A. The text is "1", not "1.0", although the
    // cell was written as a double.
    EXPECT_EQ(cells["records"][0]["id"], (nlohmann::json{{"cell", "A3"}, {"text", "1"}}));
    // 2.5 in an int column converts to null; the text still shows what was typed.
    EXPECT_EQ(cells["records"][1]["id"], (nlohmann::json{{"cell", "A4"}, {"text", "2.5"}}));
    EXPECT_EQ(cells["records"][2]["label"], (nlohmann::json{{"cell", "B5"}, {"text", ""}}));

    // A sheet that does not exist counts as a bad argument, so the status is 2 rather than 1, and
    // it is found out before the output folder is created.
    const Outcome missing =
        Excel2Json(P("Book.xlsx") + " --json-dir " + P("other") + " --sheet Third --cells");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "excel2json: " + P("Book.xlsx") +
                               ": the workbook has no sheet \"Third\" (its sheets: First, Second)\n");
    EXPECT_FALSE(std::filesystem::exists(P("other")));
}

TEST_F(Excel2JsonTest, HelpPrintsTheUsage) {
    for (const char* option : {"--help", "-h"}) {
        // Help that was asked for is a result, not an error: it must be on standard output with
        // status 0. Standard error is discarded here, so usage text printed there would leave
        // `err` empty.
        const Outcome run = Excel2Json(option, true);
        EXPECT_EQ(run.status, 0) << option;
        EXPECT_THAT(run.err, ::testing::StartsWith("usage: excel2json WORKBOOK --json-dir DIR")) << option;
        EXPECT_THAT(run.err, ::testing::HasSubstr("Exit status:")) << option;
    }
}

// A header of list columns out to XFD and one cell in the last row: a few kilobytes that would make every
// row to the last a record of 16,384 lists.
void WriteWideWorkbook(const std::filesystem::path& file, int lastRow) {
    // `lastRow` counts from 1 as a spreadsheet does, while libxlsxwriter counts from 0: 1048576
    // becomes index 1048575, the last one a sheet can have. The ASSERT below returns from this
    // helper only, not from the test that calls it.
    lxw_workbook* workbook = workbook_new(file.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Wide");
    for (lxw_col_t column = 0; column < 16384; ++column) {
        worksheet_write_string(sheet, 0, column, "int[]", nullptr);
        worksheet_write_string(sheet, 1, column, ("c" + std::to_string(column)).c_str(), nullptr);
    }
    worksheet_write_number(sheet, static_cast<lxw_row_t>(lastRow - 1), 0, 1, nullptr);
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
}

TEST_F(Excel2JsonTest, AWorkbookThatWouldMakeTooMuchIsRefusedAtOnce) {
    WriteWideWorkbook(P("Wide.xlsx"), 1048576);
    // Confirms the premise that the file itself is small, so a limit on file size could not be
    // what refuses it.
    EXPECT_LT(std::filesystem::file_size(P("Wide.xlsx")), 200000u);
    // Rows 3 to 1048576 are 1,048,574 records of 16,384 lists, about 17 billion. Even at two bytes
    // for each empty list that is some 34 GB, far beyond the 256 MiB limit.
    const Outcome run = Excel2Json(P("Wide.xlsx") + " --json-dir " + P("json"));
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_THAT(run.err, ::testing::HasSubstr("excel2json: cannot convert " + P("Wide.xlsx") +
                                              ": sheet Wide, rows 3 to 1048576: 16384 columns in every row "
                                              "make more than the 256 MiB of JSON one workbook may make\n"));
    // The output folder may exist or not after a refusal; what matters is that no file is in it.
    EXPECT_TRUE(!std::filesystem::exists(P("json")) || std::filesystem::is_empty(P("json")));
}

// Ended by a signal part-way, the converter leaves neither its file beside nor a destination.
TEST_F(Excel2JsonTest, ASignalPartWayLeavesNoFileBehind) {
    // 100 list columns, every row to 60,000 a record: about 100 MiB of JSON, seconds of work.
    lxw_workbook* workbook = workbook_new(P("Long.xlsx").c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Long");
    for (lxw_col_t column = 0; column < 100; ++column) {
        worksheet_write_string(sheet, 0, column, "int[]", nullptr);
        worksheet_write_string(sheet, 1, column, ("c" + std::to_string(column)).c_str(), nullptr);
    }
    // Index 59999 is row 60,000. This single cell stretches the sheet, giving 59,998 records after
    // the two header rows.
    worksheet_write_number(sheet, 59999, 0, 1, nullptr);
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
    // Created in advance because is_empty throws on a path that does not exist, and the loop below
    // polls it from the start.
    std::filesystem::create_directories(P("json"));

    const pid_t child = ::fork();
    if (child == 0) {
        // Runs in the child only. A successful execl does not return; should it fail, _exit ends
        // the child with 127 without running the exit handlers and buffer flushes copied from the
        // test process.
        std::freopen("/dev/null", "w", stderr);
        ::execl(EXCEL2JSON_PATH, EXCEL2JSON_PATH, P("Long.xlsx").c_str(), "--json-dir", P("json").c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Signalled once its file beside has appeared.
    bool started = false;
    // Up to 20,000 looks a millisecond apart, so at least 20 seconds pass before the wait is given
    // up.
    for (int wait = 0; wait < 20000 && !started; ++wait) {
        started = !std::filesystem::is_empty(P("json"));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The assertions come after the signal and waitpid, so no child is left running or unreaped
    // whichever of them fails.
    ASSERT_TRUE(started) << "no file beside appeared";
    // A converter that exited by itself would leave the folder's state saying nothing about
    // interruption, so that case fails instead of passing by luck.
    ASSERT_TRUE(WIFSIGNALED(status)) << "finished before the signal";
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_TRUE(std::filesystem::is_empty(P("json")));
}

}  // namespace
