#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "tests/apps/program_run.h"
#include "tests/support/app_fixture.h"

namespace {

using nlohmann::json;

using apps_test::ProgramRun;
using apps_test::RunProgram;

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The real program on the shipped content, each test with a fresh data folder.
class GameRun : public ::testing::Test {
protected:
    std::string Common() const {
        return "--headless --data-dir " + (folder.Path() / "data").string() + " --dump-state " +
               DumpFile().string();
    }
    std::filesystem::path DumpFile() const { return folder.Path() / "state.json"; }
    json Dump() const { return json::parse(Read(DumpFile())); }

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
        if (std::sscanf(line.c_str(), "level %d: money %d, items bought %d, room %d progress %d%%", &number,
                        &money, &bought, &room, &progress) == 5) {
            ++levels;
            EXPECT_EQ(number, levels);
            EXPECT_LE(progress, 100);
            rooms.insert(room);
        }
    }
    EXPECT_EQ(levels, 12) << run.output;
    EXPECT_GT(rooms.size(), 1u) << "twelve levels furnish more than one room\n" << run.output;

    const json state = Dump();
    const json& prefs = state["prefs"];
    EXPECT_EQ(prefs["Level"], 13);
    EXPECT_EQ(prefs["BuyDoorNumber"], 1);
    for (const auto& [item, owned] : state["room"]["items"].items()) {
        if (prefs.contains(item)) {
            EXPECT_TRUE(prefs[item] == 0 || prefs[item] == 1) << item;
        }
    }
    EXPECT_TRUE(state["errors"].empty()) << state["errors"].dump();
}

TEST_F(GameRun, DeveloperKeyCAddsAThousandAndTwentyBills) {
    const auto input = WriteInput(R"([{"frame": 30, "type": "key", "key": "C"}])");
    const ProgramRun run = RunProgram(Common() + " --frames 90 --input " + input.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const json state = Dump();
    EXPECT_EQ(state["money"]["counter"], 1000);
    EXPECT_EQ(state["money"]["bills"], 20);
}

TEST_F(GameRun, DeveloperKeyLOnLevelOneStaysOnLevelOne) {
    const auto input = WriteInput(R"([{"frame": 10, "type": "key", "key": "L"}])");
    const ProgramRun run = RunProgram(Common() + " --frames 20 --input " + input.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const json state = Dump();
    EXPECT_EQ(state["errors"], json::array());
    EXPECT_EQ(state["level"]["number"], 1);
    EXPECT_EQ(state["level"]["template"], "Level1");
}

TEST_F(GameRun, SameSeedAndInputGiveTheSameState) {
    const auto input = WriteInput(R"([{"frame": 20, "type": "down", "x": 540, "y": 500},
        {"frame": 40, "type": "move", "x": 700, "y": 500}, {"frame": 200, "type": "up"}])");
    std::string dumps[2];
    for (std::string& dump : dumps) {
        std::filesystem::remove_all(folder.Path() / "data");
        const ProgramRun run = RunProgram(Common() + " --seed 5 --frames 600 --input " + input.string());
        ASSERT_EQ(run.status, 0) << run.output;
        dump = Read(DumpFile());
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    EXPECT_NE(json::parse(dumps[0])["money"]["counter"], 0) << "the scripted run picked something up";
}

TEST_F(GameRun, BadInputFileExitsWithTwoAndMissingContentWithOne) {
    const auto input = WriteInput(R"([{"frame": 1, "type": "jump"}])");
    const ProgramRun bad = RunProgram(Common() + " --input " + input.string());
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("event 0"), std::string::npos) << bad.output;

    std::filesystem::create_directories(folder.Path() / "empty");
    const ProgramRun bare =
        RunProgram(Common() + " --frames 1", "ROOM_RUNNER_ASSETS=" + (folder.Path() / "empty").string());
    EXPECT_EQ(bare.status, 1) << bare.output;
    EXPECT_NE(bare.output.find("content is missing or broken"), std::string::npos) << bare.output;
}

}  // namespace
