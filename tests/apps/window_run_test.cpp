#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/png.h"
#include "tests/apps/file_text.h"
#include "tests/support/app_fixture.h"

namespace {

using apps_test::ReadFile;

// The shell's own lookup answers: its status is 0 only when it finds the program.
bool Have(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// The real program in a window on a virtual display, steered by a pointer drag from outside.
TEST(WindowRun, ADragOnTheWindowSteersTheCharacterAndTheGameIsDrawn) {
    if (!Have("xvfb-run") || !Have("xdotool")) {
        GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/setup installs them)";
    }
    const test_support::TempFolder folder;
    const auto dump = folder.Path() / "state.json";
    const auto pictures = folder.Path() / "pictures";
    const auto script = folder.Path() / "drive.sh";
    // The display driver keeps memory to the end of the process; leaks are checked by the headless runs.
    std::ofstream(script) << "set -e\n"
                          << "ASAN_OPTIONS=detect_leaks=0 " << ROOM_RUNNER_BINARY << " --data-dir "
                          << (folder.Path() / "data") << " --dump-state " << dump
                          << " --frames 420 --capture-dir " << pictures << " --capture-every 400 &\n"
                          << R"(game=$!
window=$(xdotool search --sync --onlyvisible --name "Room Runner" | head -n 1)
sleep 1.5
xdotool mousemove --window "$window" 270 700 mousedown 1
for step in $(seq 1 20); do xdotool mousemove --window "$window" $((270 + step * 8)) 700; sleep 0.03; done
sleep 0.5
xdotool mouseup 1
wait "$game"
)";
    const std::string command = "xvfb-run -a -s '-screen 0 640x1080x24' bash " + script.string() + " > " +
                                (folder.Path() / "output.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(folder.Path() / "output.txt");
    // Without a sound card the game says so in one warning; the sound library itself says nothing.
    const std::string said = ReadFile(folder.Path() / "output.txt");
    EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;

    const nlohmann::json state = nlohmann::json::parse(ReadFile(dump));
    EXPECT_GT(state["character"]["x"].get<float>(), 0.3f) << "dragged to the right";
    EXPECT_TRUE(state["level"]["playing"]) << "the press started the run";

    const std::string png = ReadFile(pictures / "frame-000400.png");
    std::string error;
    const auto image =
        engine::DecodePng(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()), error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 540);
    EXPECT_EQ(image->height, 960);
}

}  // namespace
