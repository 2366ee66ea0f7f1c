/*
 * Gives a handwritten CTest log to scripts/skipped-tests and compares the whole output, one line
 * for each skipped test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/apps/program_run.h"
#include "tests/support/app_fixture.h"

namespace {

// scripts/skipped-tests on a CTest log holding a passed test and two skipped ones.
TEST(SkippedTests, EachSkippedTestIsListedWithItsReason) {
    const test_support::TempFolder folder;
    // The script gets only the top folder, so the log has to lie at the place below it where CTest
    // keeps its last log.
    const auto log = folder.Path() / "Testing" / "Temporary" / "LastTest.log";
    std::filesystem::create_directories(log.parent_path());
    // Window.Opens has a reason of two lines, which must be joined into one, and appears again in
    // the closing list without being listed twice. Tool.Needs has an empty reason, so its source
    // position is shown instead. A.Runs passed and must not appear.
    std::ofstream(log) << R"(1/3 Test: A.Runs
[ RUN      ] A.Runs
[       OK ] A.Runs (1 ms)
2/3 Test: Window.Opens
[ RUN      ] Window.Opens
/src/tests/window_test.cpp:23: Skipped
no display here
(run under xvfb-run)
[  SKIPPED ] Window.Opens (8 ms)
[  SKIPPED ] 1 test, listed below:
[  SKIPPED ] Window.Opens
3/3 Test: Tool.Needs
[ RUN      ] Tool.Needs
/src/tests/tool_test.cpp:9: Skipped

[  SKIPPED ] Tool.Needs (0 ms)
)";
    const apps_test::ProgramRun run = apps_test::RunCommand(
        std::string(ROOM_RUNNER_SOURCE_DIR) + "/scripts/skipped-tests " + folder.Path().string());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "skipped Window.Opens: no display here (run under xvfb-run)\n"
              "skipped Tool.Needs: no reason given (/src/tests/tool_test.cpp:9)\n");
}

}  // namespace
