/*
 * Starts the real program as a child process, mostly headless, and judges it from outside: by its
 * exit status, its printed lines, the JSON state it dumps at the end and the files it leaves. A
 * test builds a command line, runs it to the end or signals it part way, then reads the dump. Runs
 * within one test share a data folder unless the test removes it or names another, so progress
 * stored by one run is what the next one starts from, and the order of runs matters.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "tests/apps/file_text.h"
#include "tests/apps/program_run.h"
#include "tests/support/app_fixture.h"

namespace {

using nlohmann::json;

using apps_test::ProgramRun;
using apps_test::ReadFile;
using apps_test::RunProgram;

// The real program on the shipped content, each test with a fresh data folder.
class GameRun : public ::testing::Test {
protected:
    // The dump has one fixed path, so a later run with these arguments writes to the same file:
    // read what is needed from it before starting the next run.
    std::string Common() const {
        return "--headless --data-dir " + (folder.Path() / "data").string() + " --dump-state " +
               DumpFile().string();
    }
    std::filesystem::path DumpFile() const { return folder.Path() / "state.json"; }
    json Dump() const { return json::parse(ReadFile(DumpFile())); }

    // The stream is a temporary that closes at the end of its statement, so the events are on the
    // disk before the path is returned. A second call in the same test replaces the first file.
    std::filesystem::path WriteInput(const std::string& events) const {
        const auto file = folder.Path() / "input.json";
        std::ofstream(file) << events;
        return file;
    }

    test_support::TempFolder folder;
};

TEST_F(GameRun, AutoplayPlaysTwelveLevelsFromAFreshStart) {
    const ProgramRun run = RunProgram(Common() + " --autoplay --levels 12");
    ASSERT_EQ(run.status, 0) << run.output;

    std::set<int> rooms;
    int levels = 0;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        int number = 0, money = 0, bought = 0, room = 0, progress = 0;
        // sscanf returns how many numbers it filled in, and the literal percent sign is not
        // counted. A line such as "level 3: money 250, items bought 1, room 1 progress 28%" gives
        // 5, while other output stops matching early and is passed over.
        if (std::sscanf(line.c_str(), "level %d: money %d, items bought %d, room %d progress %d%%", &number,
                        &money, &bought, &room, &progress) == 5) {
            ++levels;
            // The count was raised just before, so the reports must run 1, 2, 3 and so on with no
            // gap or repeat.
            EXPECT_EQ(number, levels);
            EXPECT_LE(progress, 100);
            rooms.insert(room);
        }
    }
    EXPECT_EQ(levels, 12) << run.output;
    EXPECT_GT(rooms.size(), 1u) << "twelve levels furnish more than one room\n" << run.output;

    const json state = Dump();
    const json& prefs = state["prefs"];
    // The stored number is the level to play next: 12 levels won leave 13.
    EXPECT_EQ(prefs["Level"], 13);
    EXPECT_EQ(prefs["BuyDoorNumber"], 1);
    for (const auto& [item, owned] : state["room"]["items"].items()) {
        // An item that was never stored has no key here, so just the stored ones are held to 0 or
        // 1.
        if (prefs.contains(item)) {
            EXPECT_TRUE(prefs[item] == 0 || prefs[item] == 1) << item;
        }
    }
    EXPECT_TRUE(state["errors"].empty()) << state["errors"].dump();
}

TEST_F(GameRun, FreshStartsFromDefaultsWhatAnEarlierRunStored) {
    const ProgramRun first = RunProgram(Common() + " --autoplay --levels 1");
    ASSERT_EQ(first.status, 0) << first.output;
    // Establishes that there is progress to lose; otherwise the later return to level 1 would
    // prove nothing.
    ASSERT_EQ(Dump()["prefs"]["Level"], 2);
    const ProgramRun kept = RunProgram(Common() + " --frames 1");
    ASSERT_EQ(kept.status, 0) << kept.output;
    EXPECT_EQ(Dump()["level"]["number"], 2) << "the data folder is kept without --fresh";
    const ProgramRun fresh = RunProgram(Common() + " --frames 1 --fresh");
    ASSERT_EQ(fresh.status, 0) << fresh.output;
    EXPECT_EQ(Dump()["level"]["number"], 1);
    // The key is absent rather than reset to 1, so the level shown above is the default and not a
    // stored value.
    EXPECT_FALSE(Dump()["prefs"].contains("Level")) << Dump()["prefs"].dump();

    // The old progress is set aside, as a store that cannot be read is, rather than erased.
    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "data")) {
        // SQLite keeps side files ending in -wal and -shm next to a database; they are left out so
        // that one store set aside counts once.
        if (entry.path().filename().string().starts_with("prefs.db.before-fresh-") &&
            !entry.path().string().ends_with("-wal") && !entry.path().string().ends_with("-shm")) {
            aside.push_back(entry.path());
        }
    }
    ASSERT_EQ(aside.size(), 1u);
    // Moves the copy over the fresh store without its side files, so the next run finds level 2
    // only if the main file holds the progress by itself.
    std::filesystem::rename(aside[0], folder.Path() / "data" / "prefs.db");
    const ProgramRun back = RunProgram(Common() + " --frames 1");
    ASSERT_EQ(back.status, 0) << back.output;
    EXPECT_EQ(Dump()["level"]["number"], 2) << "the copy set aside is the whole store";
}

// Two games on one data folder would each write their progress over the other's: the second refuses the
// folder, and a game killed outright leaves it free.
TEST_F(GameRun, ASecondGameOnTheSameDataFolderRefusesIt) {
    const auto data = folder.Path() / "data";
    {
        // With --frames 0 there is no frame limit, so this game is still running, and holding the
        // folder, when the second one starts.
        apps_test::RunningProgram first(Common() + " --autoplay --frames 0");
        // The report of level 1 shows that the first game is well past opening its folder, so the
        // second cannot get there before it, and that there is progress to find after the kill.
        while (const auto line = first.ReadLine()) {
            if (line->starts_with("level 1: ")) {
                break;
            }
        }
        // Common() is not used here: the second game needs the same data folder but no dump of its
        // own.
        const ProgramRun second = RunProgram("--headless --frames 1 --data-dir " + data.string());
        EXPECT_EQ(second.status, 2) << second.output;
        EXPECT_EQ(second.output, "room-runner: the data folder " + data.string() +
                                     " is in use by another running game; close that one, or pass "
                                     "another --data-dir\n");
        // The same start on another folder succeeds, so the refusal comes from the folder and not
        // from a second game running at all.
        const ProgramRun elsewhere =
            RunProgram("--headless --frames 1 --data-dir " + (folder.Path() / "other").string());
        EXPECT_EQ(elsewhere.status, 0) << elsewhere.output;
    }  // killed with SIGKILL
    const ProgramRun after = RunProgram(Common() + " --frames 1");
    ASSERT_EQ(after.status, 0) << after.output;
    EXPECT_GE(Dump()["level"]["number"].get<int>(), 2) << "the killed game's progress was kept";
}

// The largest saved level is played and stays: nothing wraps round to a negative level.
TEST_F(GameRun, TheLargestSavedLevelIsPlayedWithoutWrappingRound) {
    // Writes the value through the engine's own store before the program starts. 2147483647 is the
    // largest 32-bit int, so adding 1 for the next level would not fit.
    engine::PreferenceStore::Open(folder.Path() / "data")->SetInt("Level", 2147483647);
    const ProgramRun run = RunProgram(Common() + " --autoplay --levels 2");
    ASSERT_EQ(run.status, 0) << run.output;
    std::istringstream lines(run.output);
    int reported = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("level ")) {
            EXPECT_TRUE(line.starts_with("level 2147483647: money ")) << line;
            ++reported;
        }
    }
    // Winning does not raise the number here, so both levels report the same one; the count shows
    // that play went on after the first win.
    EXPECT_EQ(reported, 2) << run.output;
    EXPECT_EQ(Dump()["prefs"]["Level"], 2147483647);
    EXPECT_EQ(Dump()["level"]["number"], 2147483647);
    EXPECT_TRUE(Dump()["errors"].empty()) << Dump()["errors"].dump();
}

TEST_F(GameRun, DeveloperKeyCAddsAThousandAndTwentyBills) {
    // The key goes down in frame 30 of 90, which leaves 60 frames for the bills to arrive before
    // the state is dumped.
    const auto input = WriteInput(R"([{"frame": 30, "type": "key", "key": "C"}])");
    const ProgramRun run = RunProgram(Common() + " --frames 90 --input " + input.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const json state = Dump();
    EXPECT_EQ(state["money"]["counter"], 1000);
    EXPECT_EQ(state["money"]["bills"], 20);
}

// Going back from the first level must not lead to level 0: the number and the template both stay
// at the first, and no error is recorded.
TEST_F(GameRun, DeveloperKeyLOnLevelOneStaysOnLevelOne) {
    const auto input = WriteInput(R"([{"frame": 10, "type": "key", "key": "L"}])");
    const ProgramRun run = RunProgram(Common() + " --frames 20 --input " + input.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const json state = Dump();
    EXPECT_EQ(state["errors"], json::array());
    EXPECT_EQ(state["level"]["number"], 1);
    EXPECT_EQ(state["level"]["template"], "Level1");
}

TEST_F(GameRun, AnOutOfRangeSavedRoomIsDumpedAsTheRoomShown) {
    // 4 is outside the rooms the game has, so room 1 is shown in its place. The dump keeps the two
    // apart: "room" is what is shown, "prefs" what is stored.
    engine::PreferenceStore::Open(folder.Path() / "data")->SetInt("RoomNumber", 4);
    const ProgramRun run = RunProgram(Common() + " --frames 5");
    ASSERT_EQ(run.status, 0) << run.output;
    const json state = Dump();
    EXPECT_EQ(state["room"]["number"], 1);
    EXPECT_EQ(state["room"]["name"], "Room1");
    EXPECT_EQ(state["prefs"]["RoomNumber"], 4) << "the saved value is kept as it was";
}

TEST_F(GameRun, SameSeedAndInputGiveTheSameState) {
    // A drag held for a while: pressed at x 540 in frame 20, moved 160 pixels right in frame 40
    // and released in frame 200, well before the run ends at 600.
    const auto input = WriteInput(R"([{"frame": 20, "type": "down", "x": 540, "y": 500},
        {"frame": 40, "type": "move", "x": 700, "y": 500}, {"frame": 200, "type": "up"}])");
    std::string dumps[2];
    for (std::string& dump : dumps) {
        // Progress stored by the first pass would give the second another starting point, and the
        // dumps would differ for that reason alone.
        std::filesystem::remove_all(folder.Path() / "data");
        const ProgramRun run = RunProgram(Common() + " --seed 5 --frames 600 --input " + input.string());
        ASSERT_EQ(run.status, 0) << run.output;
        dump = ReadFile(DumpFile());
    }
    // Compares the raw text, so a difference in any dumped value, or in the order of the keys,
    // fails the test.
    EXPECT_EQ(dumps[0], dumps[1]);
    // Two runs in which nothing happened would also be equal; money on the counter rules that out.
    EXPECT_NE(json::parse(dumps[0])["money"]["counter"], 0) << "the scripted run picked something up";
}

TEST_F(GameRun, BadInputFileExitsWithTwoAndMissingContentWithOne) {
    const auto input = WriteInput(R"([{"frame": 1, "type": "jump"}])");
    const ProgramRun bad = RunProgram(Common() + " --input " + input.string());
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("event 0"), std::string::npos) << bad.output;

    // Reading /dev/zero never comes to an end, so the file has to be turned down by its kind.
    const ProgramRun endless = RunProgram(Common() + " --input /dev/zero");
    EXPECT_EQ(endless.status, 2);
    EXPECT_NE(endless.output.find("/dev/zero: not a regular file"), std::string::npos) << endless.output;

    std::filesystem::create_directories(folder.Path() / "empty");
    // The second argument sets environment variables for the child, here pointing it at a folder
    // without content.
    const ProgramRun bare =
        RunProgram(Common() + " --frames 1", "ROOM_RUNNER_ASSETS=" + (folder.Path() / "empty").string());
    EXPECT_EQ(bare.status, 1) << bare.output;
    EXPECT_NE(bare.output.find("content is missing or broken"), std::string::npos) << bare.output;
}

TEST_F(GameRun, HeadlessRunsStartFreshAndLeaveNoDataBehind) {
    // Where a run would keep data unless told otherwise: all inside the test's folder.
    for (const char* sub : {"home", "xdg", "tmp"}) {
        std::filesystem::create_directories(folder.Path() / sub);
    }
    const std::string environment = "HOME=" + (folder.Path() / "home").string() +
                                    " XDG_DATA_HOME=" + (folder.Path() / "xdg").string() +
                                    " TMPDIR=" + (folder.Path() / "tmp").string();
    std::string outputs[2];
    for (std::string& output : outputs) {
        const ProgramRun run = RunProgram("--headless --autoplay", environment);
        ASSERT_EQ(run.status, 0) << run.output;
        output = run.output;
    }
    // Had the first run left progress behind, the second would start at a later level and print
    // other lines.
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_NE(outputs[0].find("level 3: "), std::string::npos) << "the built-in player plays three levels\n"
                                                               << outputs[0];
    // Without --levels or --frames the built-in player stops by itself after level 3.
    EXPECT_EQ(outputs[0].find("level 4: "), std::string::npos) << outputs[0];
    for (const char* sub : {"home", "xdg", "tmp"}) {
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path() / sub)) << sub;
    }
    // With no temporary folder to start fresh in, the run says so, and what to do instead.
    const ProgramRun homeless =
        RunProgram("--headless --frames 1", "TMPDIR=" + (folder.Path() / "missing").string());
    EXPECT_EQ(homeless.status, 1) << homeless.output;
    EXPECT_NE(homeless.output.find("room-runner: no data folder for the run: no temporary folder: "),
              std::string::npos)
        << homeless.output;
    EXPECT_NE(homeless.output.find("(try --data-dir)"), std::string::npos) << homeless.output;
}

TEST_F(GameRun, ASignalEndsTheRunLikeClosingTheWindow) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // Each pass needs a fresh start: with the first pass's progress the game would begin
        // beyond level 1, and the line awaited below would not come.
        std::filesystem::remove_all(folder.Path() / "data");
        apps_test::RunningProgram game(Common() + " --autoplay --frames 0");
        // Once a level is done there is progress in the store to keep.
        while (const auto line = game.ReadLine()) {
            if (line->starts_with("level 1: ")) {
                game.Signal(signal);
                break;
            }
        }
        // Status 0 means the program caught the signal and ended by its normal path; a process
        // killed by the signal would not exit with 0.
        ASSERT_EQ(game.Wait(), 0) << game.Output();
        const std::string name = signal == SIGTERM ? "SIGTERM" : "SIGINT";
        EXPECT_NE(game.Output().find("room-runner: stopped by " + name), std::string::npos) << game.Output();
        EXPECT_NE(game.Output().find("room-runner: frames="), std::string::npos) << game.Output();
        const int level = Dump()["prefs"]["Level"].get<int>();
        // At least 2, not exactly 2: the game plays on until the signal reaches it and may win
        // more levels.
        EXPECT_GE(level, 2);

        // The store was closed properly: the next run goes on from there.
        const ProgramRun next = RunProgram(Common() + " --frames 1");
        ASSERT_EQ(next.status, 0) << next.output;
        EXPECT_EQ(Dump()["prefs"]["Level"], level);
    }
}

TEST_F(GameRun, ScreenshotKeysBetweenSavedFramesAreTakenInTheirOwnFrame) {
    // Saved frames are due every 50 but the run lasts 30, so no picture is drawn for capturing and
    // each screenshot key has to get its own frame drawn.
    const auto pictures = folder.Path() / "pictures";
    const auto log = folder.Path() / "game.log";
    const auto input = WriteInput(R"([{"frame": 10, "type": "key", "key": "P"},
        {"frame": 20, "type": "key", "key": "P"}, {"frame": 25, "type": "key", "key": "Space"}])");
    // The display driver keeps memory to the end of the process; leaks are checked by the run below.
    const ProgramRun run =
        RunProgram(Common() + " --screen 270x480 --frames 30 --capture-every 50 --capture-dir " +
                       pictures.string() + " --input " + input.string() + " --log " + log.string(),
                   "ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::is_empty(pictures)) << "no saved frame before frame 50";
    const auto shots = folder.Path() / "data" / "Room Runner_Screenshot" / "270x480";
    ASSERT_TRUE(std::filesystem::is_directory(shots)) << ReadFile(log);
    // A default-made directory iterator is the end of the listing, so this counts the files: two
    // for the P keys and one for Space.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shots), {}), 3);
    const std::string lines = ReadFile(log);
    EXPECT_NE(lines.find("|***该尺寸数量1\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("|***该尺寸数量2\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("***Screenshot270x480_"), std::string::npos) << lines;

    // Nothing drawn: each key says so once, and no folder is made.
    const ProgramRun bare = RunProgram(Common() + " --frames 30 --input " + input.string());
    ASSERT_EQ(bare.status, 0) << bare.output;
    std::istringstream output(bare.output);
    int warnings = 0;
    for (std::string line; std::getline(output, line);) {
        warnings += line.find("Screenshot not taken: nothing is drawn") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 3) << bare.output;
    EXPECT_FALSE(std::filesystem::exists(shots.parent_path() / "1080x1920"));
}

}  // namespace
