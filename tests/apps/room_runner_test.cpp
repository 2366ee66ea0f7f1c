/*
 * Checks room-runner from two sides: in process, by calling ParseOptions and LimitsFor on argument
 * tables, and from outside, by running the built program and looking at its exit status, its
 * output and the files it leaves. The parsed options feed the limits, so the limits tests go
 * through the parser rather than filling in options by hand. The program tests share a fixture
 * with a temporary folder, which keeps saved data and outputs of a test to itself. A last test
 * compares README.md with what the program really prints.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/room-runner/options.h"
#include "apps/room-runner/run_limits.h"
#include "tests/apps/file_text.h"
#include "tests/apps/program_run.h"
#include "tests/support/app_fixture.h"

namespace {

using room_runner::ParseOptions;

// Lets a test write its arguments as a braced list; the views refer to string literals, so they
// stay valid through the call.
room_runner::ParsedOptions Parse(std::initializer_list<std::string_view> args) {
    const std::vector<std::string_view> list(args);
    return ParseOptions(list);
}

TEST(RoomRunnerOptions, AcceptsEveryOptionInBothForms) {
    const auto parsed = Parse({"--headless", "--frames", "120", "--data-dir=/tmp/d", "--screen", "540x960",
                               "--device-model", "iPhone10,3", "--seed=42"});
    // The assert has to come before the dereference below: on an error `options` is empty and only
    // `error` says why.
    ASSERT_TRUE(parsed.options) << parsed.error;
    const auto& o = *parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.screenWidth, 540);
    EXPECT_EQ(o.screenHeight, 960);
    EXPECT_EQ(o.deviceModel, "iPhone10,3");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_TRUE(Parse({"--help"}).options->help);
    const auto report =
        Parse({"--report", "r.html", "--autoplay", "--levels", "12", "--seeds", "1-200", "--jobs=4"});
    // Options that need each other are tried together here, since --seeds and --jobs are refused
    // without --report, and --report without --levels.
    ASSERT_TRUE(report.options) << report.error;
    EXPECT_EQ(report.options->reportFile, "r.html");
    EXPECT_EQ(report.options->seeds, (std::pair<std::uint64_t, std::uint64_t>{1, 200}));
    EXPECT_EQ(report.options->jobs, 4);
    // A frame count that was not given stays unset instead of becoming 0, because LimitsFor treats
    // the two differently: a plain headless run gets 600 frames, while --frames 0 lifts the limit.
    EXPECT_FALSE(Parse({}).options->frames.has_value());
}

TEST(RoomRunnerOptions, RejectsBadArgumentsNamingThem) {
    struct Case {
        std::vector<std::string_view> args;
        std::string error;
    };
    // Values are judged before combinations: "--jobs 0" alone complains about the 0, while "--jobs
    // 4" alone complains about the absent --report. Both ends of a seed range count, so 0-100000
    // covers 100001 seeds, one more than allowed. Flags that take no value refuse one, and the
    // whole argument, "=yes" included, is quoted back.
    const Case cases[] = {
        {{"--bogus"}, "unknown argument '--bogus'"},
        {{"extra"}, "unknown argument 'extra'"},
        {{"--frames", "x"}, "--frames needs a whole number of frames, 0 or more, not 'x'"},
        {{"--frames=-3"}, "--frames needs a whole number of frames, 0 or more, not '-3'"},
        {{"--frames", "12abc"}, "--frames needs a whole number of frames, 0 or more, not '12abc'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--screen", "1080"}, "--screen needs WIDTHxHEIGHT in pixels, e.g. 1080x1920, not '1080'"},
        {{"--screen", "0x10"}, "--screen needs WIDTHxHEIGHT in pixels, e.g. 1080x1920, not '0x10'"},
        {{"--seed", "-1"}, "--seed needs a whole number, 0 or more, not '-1'"},
        {{"--device-model", ""}, "--device-model needs a value"},
        {{"--headless=yes"}, "unknown argument '--headless=yes'"},
        {{"--levels", "0"}, "--levels needs a whole number of levels, 1 or more, not '0'"},
        {{"--capture-every", "5"}, "--capture-every needs --capture-dir"},
        {{"--capture-dir", "d", "--capture-every", "0"},
         "--capture-every needs a whole number of frames, 1 or more, not '0'"},
        {{"--autoplay", "--input", "in.json"}, "--autoplay and --input cannot be used together"},
        {{"--dump-state"}, "--dump-state needs a value"},
        {{"--report", "r.html"}, "--report needs --levels N"},
        {{"--report", "r.html", "--levels", "2", "--input", "in.json"},
         "--input cannot be used with --report"},
        {{"--report", "r.html", "--levels", "2", "--dump-state", "s.json"},
         "--dump-state cannot be used with --report"},
        {{"--seeds", "1-5"}, "--seeds needs --report"},
        {{"--jobs", "4"}, "--jobs needs --report"},
        {{"--baseline", "old/assets"}, "--baseline needs --report"},
        {{"--report", "r.html", "--levels", "2", "--watch"}, "--watch cannot be used with --report"},
        {{"--watch=1"}, "unknown argument '--watch=1'"},
        {{"--jobs", "0"}, "--jobs needs a whole number of processes, 1 or more, not '0'"},
        {{"--seeds", "5-1"},
         "--seeds needs FIRST-LAST, whole numbers with FIRST <= LAST, e.g. 1-200, not '5-1'"},
        {{"--seeds", "1-x"},
         "--seeds needs FIRST-LAST, whole numbers with FIRST <= LAST, e.g. 1-200, not '1-x'"},
        {{"--seeds", "0-100000"}, "--seeds covers at most 100000 seeds, not '0-100000'"},
        {{"--report", "r.html", "--levels", "200000"}, "--levels with --report is at most 1000, not 200000"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseOptions(c.args);
        EXPECT_FALSE(parsed.options) << c.error;
        // The whole message is compared, so any rewording in the parser needs the same change in
        // this table.
        EXPECT_EQ(parsed.error, c.error);
    }
}

// Runs each argument list through the parser and then LimitsFor, where an unset limit means that
// nothing of that kind ends the run.
TEST(RoomRunnerLimits, EachModeStopsWhereItsHelpSays) {
    struct Case {
        std::vector<std::string_view> args;
        std::optional<int> frames;
        std::optional<int> levels;
    };
    // That is 10800 frames, three minutes of game time at 60 frames a second.
    constexpr int kLevel = 3 * 60 * 60;  // frames a headless level may take at most
    // An explicit --frames wins over the defaults: with --headless --autoplay it also drops the
    // three-level default, and 0 removes the frame limit altogether. Without it, headless levels
    // bring a frame limit of levels times kLevel, so the default three give 3 * 10800 = 32400. The
    // last case would overflow an int in that product and must end at the largest int instead.
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt},  // a window runs until it is closed
        {{"--autoplay"}, std::nullopt, std::nullopt},
        {{"--frames", "300"}, 300, std::nullopt},
        {{"--frames", "0"}, std::nullopt, std::nullopt},
        {{"--levels", "2"}, std::nullopt, 2},
        {{"--headless"}, 600, std::nullopt},
        {{"--headless", "--autoplay"}, 3 * kLevel, 3},
        {{"--headless", "--autoplay", "--levels", "5"}, 5 * kLevel, 5},
        {{"--headless", "--autoplay", "--frames", "100"}, 100, std::nullopt},
        {{"--headless", "--autoplay", "--frames", "0"}, std::nullopt, std::nullopt},
        {{"--headless", "--levels", "1", "--frames", "0"}, std::nullopt, 1},
        {{"--headless", "--levels", "2147483647"}, std::numeric_limits<int>::max(), 2147483647},
    };
    for (const Case& c : cases) {
        std::string args;
        for (const auto arg : c.args) {
            args += std::string(arg) + " ";
        }
        // The limits alone do not tell which case failed, so the joined arguments are attached to
        // each failure message.
        SCOPED_TRACE(args);
        const auto parsed = ParseOptions(c.args);
        ASSERT_TRUE(parsed.options) << parsed.error;
        const room_runner::RunLimits limits = room_runner::LimitsFor(*parsed.options);
        EXPECT_EQ(limits.frames, c.frames);
        EXPECT_EQ(limits.levels, c.levels);
    }
}

using apps_test::ProgramRun;
using apps_test::ReadFile;
using apps_test::RunProgram;

class RoomRunnerProgram : public ::testing::Test {
protected:
    // Must be declared before dataDir, whose initializer asks it for its path; members are
    // initialized in the order of declaration.
    test_support::TempFolder folder;
    // Appended to the arguments of a run so that its saved data lands in the temporary folder and
    // progress from elsewhere cannot change the result.
    std::string dataDir = "--data-dir " + (folder.Path() / "data").string();
};

TEST_F(RoomRunnerProgram, HeadlessRunPrintsOneSummaryLine) {
    const ProgramRun run = RunProgram("--headless --frames 120 --seed 7 " + dataDir);
    EXPECT_EQ(run.status, 0) << run.output;
    // 120 frames at 60 a second make the 2.000s expected here.
    EXPECT_NE(run.output.find("room-runner: frames=120 game-time=2.000s mode=headless seed=7"),
              std::string::npos)
        << run.output;
}

TEST_F(RoomRunnerProgram, BadArgumentsExitWithStatusTwoAndOneLine) {
    for (const char* args : {"--frames x", "--bogus"}) {
        const ProgramRun run = RunProgram(std::string(args) + " " + dataDir);
        EXPECT_EQ(run.status, 2) << args;
        // Exactly one newline means one message line, with no usage text or second error after it.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        EXPECT_TRUE(run.output.starts_with("room-runner: ")) << run.output;
    }
}

TEST_F(RoomRunnerProgram, ACaptureFolderThatCannotBeWrittenIsABadArgument) {
    const auto file = folder.Path() / "file";
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before the program starts.
    std::ofstream(file) << "a file where the folder should be";
    // Two ways to fail: the target itself is a regular file, or its parent is one, so that the
    // folder cannot be created.
    for (const auto& target : {file, file / "pictures"}) {
        const ProgramRun run =
            RunProgram("--headless --frames 1 --capture-dir " + target.string() + " " + dataDir);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_TRUE(run.output.starts_with("room-runner: --capture-dir: cannot write " + target.string()))
            << run.output;
    }
}

// The outputs write regular files (through a symlink too) and devices, and refuse the rest untouched; a
// write that fails fails the run.
TEST_F(RoomRunnerProgram, OutputsReplaceOnlyRegularFilesAndAFailedWriteFailsTheRun) {
    // Nobody reads from this pipe, so a program that simply opened it for writing would hang; it
    // has to look at the kind of file first.
    const auto fifo = folder.Path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string autoplay = "--headless --autoplay --levels 1 " + dataDir;
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    // Status 2 means the target was refused as a bad argument, 1 that a write failed during the
    // run, 0 that the run succeeded.
    std::vector<Case> cases;
    for (const std::string option : {"--dump-state", "--record", "--log", "--report"}) {
        // --report needs --levels beside it, so it gets a command of its own instead of the
        // autoplay one.
        const std::string run = option == "--report" ? "--levels 1 --report" : autoplay + " " + option;
        cases.push_back({run + " " + fifo.string(), 2,
                         option + ": " + fifo.string() + " is a pipe; give a regular file or a new path"});
        cases.push_back(
            {run + " " + folder.Path().string(), 2,
             option + ": " + folder.Path().string() + " is a folder; give a regular file or a new path"});
        // /dev/full opens normally and fails each write with "No space left on device", which gets
        // past the check of the target and tests the write itself.
        cases.push_back(
            {run + " /dev/full", 1, option + ": cannot write /dev/full: No space left on device"});
        // With an empty message the search below only asks for the "room-runner: " prefix, which a
        // successful run prints as well.
        cases.push_back({run + " /dev/null", 0, ""});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ProgramRun run = RunProgram(c.args);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find("room-runner: " + c.message), std::string::npos) << run.output;
    }
    // Both targets must still be what they were: an output that renamed a finished file over its
    // target would have turned them into regular files.
    struct stat status {};
    ASSERT_EQ(::stat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    ASSERT_EQ(::stat("/dev/full", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));

    // A symlink is followed: the file it names is replaced and the link stays.
    const auto link = folder.Path() / "link.json";
    // The relative target is resolved from the folder of the link, so it names state.json beside
    // it. That file does not exist yet, and the run has to create it through the link.
    std::filesystem::create_symlink("state.json", link);
    ASSERT_EQ(RunProgram("--headless --frames 5 --dump-state " + link.string() + " " + dataDir).status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(ReadFile(folder.Path() / "state.json").starts_with("{"));

    // A regular file the write cannot finish (here: a file size limit) keeps what it held, with nothing
    // left beside it.
    const auto dump = folder.Path() / "kept.json";
    std::ofstream(dump) << "the last state";
    // Past the file size limit the system sends SIGXFSZ, which would kill the program. The empty
    // trap ignores the signal, exec passes that on, and the write then fails with "File too large"
    // for the program to report. The limit is set in the child shell, so the test itself is not
    // bound by it.
    const ProgramRun full =
        apps_test::RunCommand("trap '' XFSZ; ulimit -f 1; exec " + std::string(ROOM_RUNNER_BINARY) + " " +
                              autoplay + " --dump-state " + dump.string());
    EXPECT_EQ(full.status, 1) << full.output;
    EXPECT_NE(
        full.output.find("room-runner: --dump-state: cannot write " + dump.string() + ": File too large"),
        std::string::npos)
        << full.output;
    EXPECT_EQ(ReadFile(dump), "the last state");
    // Looks through the whole top level of the folder, so a partial file left by one of the
    // earlier runs fails here too.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << entry.path();
    }
    // The offscreen driver keeps memory to the end of the process; leaks are checked by the runs above.
    const ProgramRun frames = apps_test::RunCommand(
        "trap '' XFSZ; ulimit -f 1; ASAN_OPTIONS=detect_leaks=0 exec " + std::string(ROOM_RUNNER_BINARY) +
        " --headless --frames 2 " + dataDir + " --capture-dir " + (folder.Path() / "frames").string());
    // Both frames are counted, so the run goes on after the first failed picture and reports the
    // total with a failing status.
    EXPECT_EQ(frames.status, 1) << frames.output;
    EXPECT_NE(frames.output.find("room-runner: --capture-dir: 2 frames could not be saved"),
              std::string::npos)
        << frames.output;
}

// The options at the start of the lines of `text` that begin with `indent` and "--".
std::set<std::string> OptionsListed(const std::string& text, const std::string& indent) {
    std::set<std::string> options;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(indent + "--")) {
            // Takes the text from the indent up to the next space: for "  --frames N" with an
            // indent of 2 the space is at 10, which gives the 8 characters "--frames". On a line
            // without a further space the length becomes huge and substr stops at the end of the
            // line.
            options.insert(line.substr(indent.size(), line.find(' ', indent.size()) - indent.size()));
        }
    }
    return options;
}

// README lists the options --help lists, and shows what a run prints as a run prints it.
TEST_F(RoomRunnerProgram, TheReadmeAgreesWithTheProgram) {
    const ProgramRun help = RunProgram("--help");
    ASSERT_EQ(help.status, 0);
    const std::string readme = ReadFile(std::filesystem::path(ROOM_RUNNER_SOURCE_DIR) / "README.md");
    const std::set<std::string> listed = OptionsListed(help.output, "  ");
    // Guards the comparison below: if the layout of the help changed and nothing matched, two
    // empty sets would agree.
    EXPECT_GT(listed.size(), 15u);
    // Finds the code block that opens with --help; the 4 added below skips the three backticks and
    // the newline, and the block ends at the next fence.
    const std::size_t block = readme.find("```\n--help ");
    ASSERT_NE(block, std::string::npos);
    EXPECT_EQ(OptionsListed(readme.substr(block + 4, readme.find("```", block + 4) - block - 4), ""), listed);

    const std::string example = "`build/bin/room-runner --headless --autoplay` prints\n\n```\n";
    const std::size_t start = readme.find(example);
    ASSERT_NE(start, std::string::npos);
    const std::size_t from = start + example.size();
    const ProgramRun run = RunProgram("--headless --autoplay");
    ASSERT_EQ(run.status, 0) << run.output;
    // Compared character for character, so a change to any line this run prints has to be made in
    // README as well.
    EXPECT_EQ(readme.substr(from, readme.find("```", from) - from), run.output);
}

}  // namespace
