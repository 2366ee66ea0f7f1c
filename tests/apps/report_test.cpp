/*
 * Runs the program's report mode as a child process and checks the page it writes by parsing it as
 * XML and finding marks by their data-* attributes. The figures are held against the level lines
 * that a plain --autoplay run prints, or against a baseline copy of the assets with one price
 * changed. Other tests make the report fail, signal it or deny it processes, and check that no new
 * page appears. The signal test finds the report's sessions through /proc, so it relies on Linux.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "tests/apps/file_text.h"
#include "tests/apps/program_run.h"
#include "tests/support/app_fixture.h"

namespace {

using apps_test::ProgramRun;
using apps_test::RunProgram;

// The figures of one level line; `progress` is a percentage.
struct Level {
    int money = 0;
    int bought = 0;
    int room = 0;
    int progress = 0;
};

// The lines --autoplay prints, by level number.
std::map<int, Level> LevelLines(const std::string& output) {
    std::map<int, Level> levels;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        int number = 0;
        Level level;
        // Only a line that yields all five numbers counts, which passes over the program's other
        // output. For example "level 2: money 30, items bought 1, room 1 progress 100%" gives
        // levels[2] = {30, 1, 1, 100}.
        if (std::sscanf(line.c_str(), "level %d: money %d, items bought %d, room %d progress %d%%", &number,
                        &level.money, &level.bought, &level.room, &level.progress) == 5) {
            // Should a level number come twice, the later line wins.
            levels[number] = level;
        }
    }
    return levels;
}

// The marks of one section that carry the given data-* values.
std::vector<pugi::xml_node> Marks(const pugi::xml_node section,
                                  const std::map<std::string, std::string>& data) {
    std::vector<pugi::xml_node> found;
    // The leading dot keeps the search inside the section; without it the whole document would be
    // searched.
    for (const pugi::xpath_node& mark : section.select_nodes(".//*[@data-value]")) {
        bool matches = true;
        for (const auto& [name, value] : data) {
            // In pugixml a missing attribute reads as an empty string, so a mark without it does
            // not match a non-empty value. Attributes that are not asked for are ignored, so
            // naming too few can return several marks.
            matches = matches && value == mark.node().attribute(("data-" + name).c_str()).value();
        }
        if (matches) {
            found.push_back(mark.node());
        }
    }
    return found;
}

// Expects exactly one match; another count fails the test but lets it go on, with the section's id
// in the message. No match returns -1, which also fails checks such as "at least 0".
double Value(const pugi::xml_node section, const std::map<std::string, std::string>& data) {
    const auto marks = Marks(section, data);
    EXPECT_EQ(marks.size(), 1u) << section.attribute("id").value();
    return marks.empty() ? -1 : marks.front().attribute("data-value").as_double();
}

// Seed 0's built-in player is the one of --autoplay, so its figures can be checked against the level lines
// of a plain run.
TEST(Report, ThePageParsesWithOnePlotPerSectionHoldingTheFiguresOfTheRun) {
    const test_support::TempFolder folder;
    const auto page = folder.Path() / "report.html";
    const ProgramRun report =
        RunProgram("--report " + page.string() + " --autoplay --levels 2 --seeds 0-0 --jobs 2");
    ASSERT_EQ(report.status, 0) << report.output;
    // One seed played by the two runners, steering and straight, makes 2 sessions.
    EXPECT_NE(report.output.find("report: 2 of 2 sessions played"), std::string::npos) << report.output;
    const ProgramRun plain =
        RunProgram("--headless --autoplay --levels 2 --data-dir " + (folder.Path() / "data").string());
    ASSERT_EQ(plain.status, 0) << plain.output;
    const std::map<int, Level> levels = LevelLines(plain.output);
    ASSERT_EQ(levels.size(), 2u) << plain.output;

    pugi::xml_document document;
    // pugixml reads XML, not HTML, so a tag left unclosed fails here.
    const pugi::xml_parse_result parsed = document.load_file(page.c_str());
    ASSERT_TRUE(parsed) << parsed.description() << " at offset " << parsed.offset;
    // 1u << 20 is 1048576 bytes, so the page has to stay under 1 MiB.
    EXPECT_LT(std::filesystem::file_size(page), 1u << 20);
    std::map<std::string, pugi::xml_node> sections;
    // local-name() disregards a namespace prefix, so the match does not depend on how the page
    // declares its namespaces.
    for (const pugi::xpath_node& section : document.select_nodes("//*[local-name()='section']")) {
        sections[section.node().attribute("id").value()] = section.node();
        EXPECT_EQ(section.node().select_nodes(".//*[local-name()='svg']").size(), 1u)
            << section.node().attribute("id").value();
    }
    // Sections that shared an id would fall into one entry, so this counts distinct ids. It also
    // stops the test before a lookup below could add an empty node for a missing section.
    ASSERT_EQ(sections.size(), 4u);

    for (const auto& [number, level] : levels) {
        SCOPED_TRACE("level " + std::to_string(number));
        const std::string at = std::to_string(number);
        EXPECT_EQ(Value(sections["items"], {{"runner", "steering"}, {"level", at}}), level.bought);
        const auto money = [&](const char* measure) {
            return Value(sections["money"], {{"runner", "steering"}, {"measure", measure}, {"level", at}});
        };
        // What was collected, less what was spent and lost, has to come to the money on the
        // level's line, as in 50 - 30 - 5 = 15.
        EXPECT_EQ(money("collected") - money("spent") - money("lost"), level.money);
        EXPECT_GT(money("collected"), 0);
        // The plain run has no straight runner to compare with, so this only asks that the mark
        // exists: a missing one gives -1.
        EXPECT_GE(Value(sections["items"], {{"runner", "straight"}, {"level", at}}), 0);
    }
    // Room 1 reaches its goal in the level whose line first shows it at 100 %.
    ASSERT_EQ(levels.at(2).progress, 100);
    EXPECT_EQ(Value(sections["rooms"], {{"room", "1"}, {"runner", "steering"}, {"levels", "2"}}), 1);
    // The first level offers an item at each of the five doors; a player who steers to what it can afford
    // buys at no door it could not afford.
    int afforded = 0;
    for (int door = 1; door <= 5; ++door) {
        const auto marks = Marks(sections["doors"], {{"runner", "steering"}, {"door", std::to_string(door)}});
        ASSERT_EQ(marks.size(), 1u);
        // Over the two levels the first door has to be reached both times, each later door at
        // least once.
        EXPECT_GE(marks.front().attribute("data-reached").as_int(), door == 1 ? 2 : 1);
        afforded += marks.front().attribute("data-afforded").as_int();
    }
    // Summed over all doors and both levels, because the level lines do not say at which door an
    // item was bought.
    EXPECT_GE(afforded, levels.at(1).bought + levels.at(2).bought);
}

// The page is filled beforehand, so a failing run that emptied or replaced it would show.
TEST(Report, AFailingSessionLeavesThePageAsItWas) {
    const test_support::TempFolder folder;
    const auto page = folder.Path() / "report.html";
    std::ofstream(page) << "the last report";
    // An assets folder that does not exist makes the sessions fail for lack of content.
    const ProgramRun report = RunProgram("--report " + page.string() + " --levels 1 --seeds 3-4",
                                         "ROOM_RUNNER_ASSETS=" + (folder.Path() / "none").string());
    EXPECT_EQ(report.status, 1);
    EXPECT_NE(report.output.find(") failed; no page written"), std::string::npos) << report.output;
    EXPECT_NE(report.output.find("content is missing"), std::string::npos) << report.output;
    std::ifstream kept(page);
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "the last report");
    // The same failure with no earlier page: the file must not come into being.
    const ProgramRun again = RunProgram("--report " + (folder.Path() / "new.html").string() + " --levels 1",
                                        "ROOM_RUNNER_ASSETS=" + (folder.Path() / "none").string());
    EXPECT_EQ(again.status, 1);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "new.html"));
}

// A copy of the shipped assets with the Rug at another price, as a last release might have had it.
void MakeBaselineWithRugAt(const std::filesystem::path& assets, int price) {
    std::filesystem::copy(std::filesystem::path(ROOM_RUNNER_SOURCE_DIR) / "assets", assets,
                          std::filesystem::copy_options::recursive);
    // Both files give a price for the Rug, and both are edited so that the copy agrees with
    // itself.
    for (const auto& file :
         {assets / "templates" / "Room1.json", assets / "text" / "Data" / "Rooms_Room1.json"}) {
        std::string edited = apps_test::ReadFile(file);
        const std::size_t rug = edited.find("\"Rug\"");
        // Finds the first digit after the first "price" that follows "Rug". Editing the text
        // rather than parsed JSON leaves the rest of the file as shipped.
        const std::size_t at = edited.find_first_of("0123456789", edited.find("\"price\"", rug));
        // A search that starts from npos returns npos, so a missing "Rug", "price" or number all
        // end in this check.
        ASSERT_TRUE(rug != std::string::npos && at != std::string::npos) << file;
        // Replaces the whole run of digits, so the old and new prices may differ in length: 120
        // becomes 5, not 520.
        edited.replace(at, edited.find_first_not_of("0123456789", at) - at, std::to_string(price));
        std::ofstream(file, std::ios::trunc) << edited;
    }
}

TEST(Report, ABaselineIsPlayedWithTheSameSeedsAndShownBesideTheCurrentContent) {
    const test_support::TempFolder folder;
    const auto page = folder.Path() / "report.html";
    const auto baseline = folder.Path() / "baseline";
    MakeBaselineWithRugAt(baseline, 5);
    const ProgramRun report = RunProgram(
        "--report " + page.string() + " --autoplay --levels 2 --seeds 1-2 --baseline " + baseline.string());
    ASSERT_EQ(report.status, 0) << report.output;
    // 2 seeds, 2 runners and 2 versions of the content make 2 * 2 * 2 = 8 sessions.
    EXPECT_NE(report.output.find("report: 8 of 8 sessions played"), std::string::npos) << report.output;

    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(page.c_str()));
    for (const pugi::xpath_node& section : document.select_nodes("//*[local-name()='section']")) {
        SCOPED_TRACE(section.node().attribute("id").value());
        // Each section has to show both runners in both versions, so a plot that left out one of
        // the four pairs would fail.
        for (const char* runner : {"steering", "straight"}) {
            EXPECT_FALSE(Marks(section.node(), {{"runner", runner}, {"version", "current"}}).empty());
            EXPECT_FALSE(Marks(section.node(), {{"runner", runner}, {"version", "baseline"}}).empty());
        }
    }
    // Only the Rug's price differs; the comparison names it with both prices.
    const auto changed = document.select_nodes("//*[@class='changed']");
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_STREQ(changed.first().node().attribute("data-item").value(), "Rug");
    EXPECT_NE(std::string(changed.first().node().child_value()).find("(baseline 5)"), std::string::npos);
    // The summary gives each room's median levels for both versions.
    const auto rooms = document.select_nodes("//*[@id='summary']//*[@data-room]");
    ASSERT_EQ(rooms.size(), 3u);
    for (const pugi::xpath_node& room : rooms) {
        EXPECT_NE(std::string(room.node().child_value()).find("(baseline "), std::string::npos);
    }

    const ProgramRun missing = RunProgram("--report " + page.string() + " --levels 1 --baseline " +
                                          (folder.Path() / "none").string());
    // A baseline that cannot be used is refused as a bad option with 2, while sessions that fail
    // give 1.
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(
        missing.output.find("--baseline: " + (folder.Path() / "none").string() + " is not an assets folder"),
        std::string::npos)
        << missing.output;
}

// The processes whose command line names `word`, but for `except`.
int ProcessesNaming(const std::string& word, pid_t except) {
    int count = 0;
    std::error_code ignored;
    // With an error code given, a /proc that cannot be opened yields no entries, and so a count of
    // 0, instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename().string();
        // Process folders have all-digit names. The digits are tested first because std::stoi
        // would throw on a name such as "self".
        if (name.find_first_not_of("0123456789") != std::string::npos || std::stoi(name) == except) {
            continue;
        }
        // A process that ends while it is read fails the read; it no longer counts.
        try {
            // The kernel separates the arguments in cmdline with null bytes, so `word` has to lie
            // within one argument, as a path does.
            const std::string command = apps_test::ReadFile(entry.path() / "cmdline");
            count += command.find(word) != std::string::npos ? 1 : 0;
        } catch (const std::exception&) {
        }
    }
    return count;
}

// Waits (a while at most) until `done` holds.
template <class Condition>
bool Eventually(Condition done) {
    // 200 rounds of 50 ms make about 10 seconds at most, besides the time `done` itself takes.
    for (int i = 0; i < 200 && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Asks once more, so a condition met during the last sleep still counts. This answer is the
    // one returned, also when the loop has just seen the condition hold.
    return done();
}

// A report ended by a signal ends its sessions with it and leaves no page and no data folders; one killed
// outright still takes its sessions with it.
TEST(Report, ASignalEndsTheSessionsWithTheReport) {
    for (const int signal : {SIGTERM, SIGINT, SIGKILL}) {
        SCOPED_TRACE(signal);
        const test_support::TempFolder folder;
        // The report's data folders go where TMPDIR points, so a directory of the test's own shows
        // whether one was left behind.
        const auto scratch = folder.Path() / "tmp";
        std::filesystem::create_directory(scratch);
        const auto page = folder.Path() / "report.html";
        const char* before = std::getenv("TMPDIR");
        // Copied because a later setenv may invalidate the pointer that getenv returned.
        const std::string kept = before ? before : "";
        ::setenv("TMPDIR", scratch.c_str(), 1);
        // 1000 levels for each of 20 seeds is meant to keep the report busy well past the signal.
        apps_test::RunningProgram report("--report " + page.string() +
                                         " --levels 1000 --seeds 1-20 --jobs 2");
        // The child got its environment when the constructor forked, so the test's own is put back
        // at once. A variable that was not set before is removed rather than left empty.
        before ? ::setenv("TMPDIR", kept.c_str(), 1) : ::unsetenv("TMPDIR");
        // With --jobs 2 two sessions run at a time, and their command lines name the page too. A
        // signal sent before they exist would not show that they end with the report.
        ASSERT_TRUE(Eventually([&] { return ProcessesNaming(page.string(), report.Pid()) == 2; }));
        report.Signal(signal);
        const int status = report.Wait();
        // No process has the id -1, so none is left out: Wait() has already collected the report,
        // and whatever still names the page is a session.
        EXPECT_TRUE(Eventually([&] { return ProcessesNaming(page.string(), -1) == 0; }));
        EXPECT_FALSE(std::filesystem::exists(page));
        // The report cannot catch SIGKILL, so it gets no chance to print its message or remove its
        // data folders; neither is checked.
        if (signal == SIGKILL) {
            EXPECT_EQ(status, 128 + SIGKILL);
            continue;
        }
        // The report catches the other two signals and exits by itself with 1; dying of them would
        // give 128 + 15 = 143 or 128 + 2 = 130.
        EXPECT_EQ(status, 1);
        EXPECT_NE(report.Output().find(std::string("room-runner: --report: stopped by ") +
                                       (signal == SIGINT ? "SIGINT" : "SIGTERM") + "; no page written"),
                  std::string::npos)
            << report.Output();
        EXPECT_TRUE(std::filesystem::is_empty(scratch));
    }
}

// A user who may start only a few processes: the report stops at the first it cannot start, ends the ones
// it started and leaves neither page nor data folders.
TEST(Report, AProcessThatCannotBeStartedLeavesNothingBehind) {
    // Changing the user id takes root, and a process limit does not bind root, hence the separate
    // user.
    if (::geteuid() != 0 || std::system("command -v setpriv prlimit >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "needs root, setpriv and prlimit to play the report as a user of its own";
    }
    const test_support::TempFolder folder;
    const auto scratch = folder.Path() / "tmp";
    std::filesystem::create_directory(scratch);
    for (const auto& open : {folder.Path(), scratch}) {
        // The other user has to write here, or the report could fail for want of permission rather
        // than of processes.
        std::filesystem::permissions(open, std::filesystem::perms::all);
    }
    const auto page = folder.Path() / "report.html";
    // The limit counts the processes of that user id, the report among them, so 4 leaves no room
    // for the 8 jobs asked for.
    const ProgramRun report = apps_test::RunCommand(
        "TMPDIR=" + scratch.string() +
        " setpriv --reuid=65534 --regid=65534 --clear-groups prlimit --nproc=4 " + ROOM_RUNNER_BINARY +
        " --report " + page.string() + " --levels 50 --seeds 1-10 --jobs 8");
    EXPECT_EQ(report.status, 1) << report.output;
    EXPECT_NE(report.output.find("room-runner: --report: cannot start a process: "), std::string::npos)
        << report.output;
    EXPECT_FALSE(std::filesystem::exists(page));
    EXPECT_TRUE(std::filesystem::is_empty(scratch));
}

TEST(Report, RunsNoMoreSessionsAtOnceThanThereAreOrTheProcessorsKeepBusy) {
    const test_support::TempFolder folder;
    const ProgramRun report = RunProgram("--report " + (folder.Path() / "r.html").string() +
                                         " --levels 1 --seeds 1-2 --jobs 100000");
    ASSERT_EQ(report.status, 0) << report.output;
    // hardware_concurrency() may return 0 when the number is unknown; that is taken as one
    // processor.
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    // The number asked for is cut to two per processor and the program says so: with 8 processors,
    // 100000 becomes 16.
    EXPECT_NE(report.output.find("room-runner: --jobs 100000: " + std::to_string(2 * processors) +
                                 " at most (2 per processor) are run at once"),
              std::string::npos)
        << report.output;
    // 2 seeds and 2 runners make 4 sessions, the other bound on the processes: one processor gives
    // min(4, 2) = 2, two or more give 4.
    EXPECT_NE(report.output.find("with " + std::to_string(std::min(4u, 2 * processors)) + " processes"),
              std::string::npos)
        << report.output;
}

}  // namespace
