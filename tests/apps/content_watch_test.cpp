/*
 * Runs the program headless on a private copy of the assets, edits a room file while it runs, and
 * checks that a good edit reaches a door while a broken one is reported and leaves the earlier
 * content in place. The program's own output sets the pace: the test waits for a line before it
 * makes the next edit, and reads the dumped state once the program has exited.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "tests/apps/file_text.h"
#include "tests/apps/program_run.h"
#include "tests/support/app_fixture.h"

namespace {

namespace fs = std::filesystem;
using apps_test::ReadFile;
using nlohmann::json;

// Kills the program if the test has not finished with it in time, so a reload that never comes fails
// the test instead of hanging it.
class Watchdog {
public:
    explicit Watchdog(apps_test::RunningProgram& program)
        : thread_([this, &program] {
              // 300 naps of 100 ms give the program about 30 seconds, and a finished test waits
              // for at most about one nap.
              for (int tenth = 0; tenth < 300 && !done_; ++tenth) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
              }
              if (!done_) {
                  program.Signal(SIGKILL);
              }
          }) {}
    ~Watchdog() {
        done_ = true;
        thread_.join();
    }

private:
    // Declared before the thread: members are built in this order, and the thread reads the flag
    // at once.
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// Reads the program's lines until one holds `text`; false when the output ends first.
bool ReadUntil(apps_test::RunningProgram& program, const std::string& text) {
    // Lines read here are used up, so successive calls must ask for texts in the order they are
    // printed.
    while (const auto line = program.ReadLine()) {
        if (line->find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(ContentWatch, APriceChangedInTheAssetsShowsOnTheDoorAndABrokenFileKeepsTheLastGoodContent) {
    test_support::TempFolder folder;
    const fs::path assets = folder.Path() / "assets";
    fs::copy(fs::path(ROOM_RUNNER_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    const fs::path room = assets / "templates" / "Room1.json";
    const fs::path dump = folder.Path() / "state.json";

    apps_test::RunningProgram program("--headless --frames 0 --watch --assets " + assets.string() +
                                      " --data-dir " + (folder.Path() / "data").string() + " --dump-state " +
                                      dump.string());
    // Declared after the program, so it is destroyed first and its thread never outlives the
    // program it refers to.
    Watchdog watchdog(program);
    ASSERT_TRUE(ReadUntil(program, "watching")) << program.Output();

    // The first price of the room is its first door's.
    std::string text = ReadFile(room);
    const std::size_t price = text.find("\"price\": ");
    ASSERT_NE(price, std::string::npos);
    // The searched text is 9 characters long, so the digits start at price + 9; for 250, three
    // characters are replaced by 7.
    const std::size_t end = text.find_first_not_of("0123456789", price + 9);
    text.replace(price + 9, end - price - 9, "7");
    std::ofstream(room, std::ios::trunc) << text;
    ASSERT_TRUE(ReadUntil(program, "content reloaded: templates/Room1.json")) << program.Output();

    // JSON that stops before its value, so it cannot be parsed.
    std::ofstream(room, std::ios::trunc) << "{ \"name\": ";
    ASSERT_TRUE(ReadUntil(program, "content not reloaded: templates/Room1.json")) << program.Output();
    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(), 0) << program.Output();

    const json state = json::parse(ReadFile(dump));
    int shownAt7 = 0;
    for (const json& door : state.at("doors")) {
        shownAt7 += door.at("price") == 7 && door.at("label") == "$7";
    }
    EXPECT_EQ(shownAt7, 1) << state.at("doors").dump();
    EXPECT_NE(state.at("errors").dump().find("Room1.json"), std::string::npos) << state.at("errors").dump();
}

}  // namespace
