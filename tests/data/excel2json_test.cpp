#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "tests/support/app_fixture.h"
#include "tests/xlsx/xlsx_fixture.h"

namespace {

struct Outcome {
    int status = -1;
    std::string err;
};

// Runs excel2json with `arguments`, capturing stderr.
Outcome Excel2Json(const std::string& arguments) {
    const std::string command = std::string(EXCEL2JSON_PATH) + " " + arguments + " 2>&1 >/dev/null";
    Outcome run;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) {
        run.err += buffer.data();
    }
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class Excel2JsonTest : public ::testing::Test {
protected:
    std::string P(const std::string& name) const { return (folder_.Path() / name).string(); }
    test_support::TempFolder folder_;
};

TEST_F(Excel2JsonTest, ConvertsAndWritesTheScript) {
    using test_support::CellValue;
    test_support::WriteWorkbook(
        P("Level.xlsx"),
        {{"Sheet1", {{CellValue{std::string("int")}}, {CellValue{std::string("id")}}, {1.0}}}});
    const Outcome run =
        Excel2Json(P("Level.xlsx") + " --json-dir " + P("json") + " --script-dir " + P("scripts"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, ::testing::HasSubstr("Sheet1"));
    EXPECT_TRUE(std::filesystem::exists(P("json/Level.json")));
    EXPECT_TRUE(std::filesystem::exists(P("scripts/Level.h")));

    EXPECT_EQ(Excel2Json(P("Level.xlsx") + " --json-dir " + P("json") + " --name Other").status, 0);
    EXPECT_TRUE(std::filesystem::exists(P("json/Other.json")));
    EXPECT_FALSE(std::filesystem::exists(P("json/Other.h")));
}

TEST_F(Excel2JsonTest, ExitStatusForUnreadableWorkbooksAndBadArguments) {
    std::ofstream(P("text.xlsx")) << "no zip";
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {P("text.xlsx") + " --json-dir " + P("j"), 1,
         "cannot read " + P("text.xlsx") + ": not a zip archive (Not a zip archive)"},
        {P("absent.xlsx") + " --json-dir " + P("j"), 1, "cannot read " + P("absent.xlsx") + ": no such file"},
        {"", 2, "missing argument WORKBOOK"},
        {P("text.xlsx"), 2, "missing argument --json-dir"},
        {P("text.xlsx") + " --json-dir", 2, "missing value for --json-dir"},
        {P("text.xlsx") + " --json-dir j --verbose", 2, "unknown option --verbose"},
        {"a.xlsx b.xlsx --json-dir j", 2, "unexpected argument b.xlsx"},
    };
    for (const Case& c : cases) {
        const Outcome run = Excel2Json(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_EQ(run.err, "excel2json: " + c.message + "\n") << c.arguments;
    }
    EXPECT_FALSE(std::filesystem::exists(P("j")));
}

}  // namespace
