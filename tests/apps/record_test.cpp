/*
 * Runs the program as a separate process to check that a recorded session, replayed headless, ends
 * in the same state dump. The fixture gives each test a temporary folder in which the session, its
 * replay and the recording have fixed paths, so a test records first and then calls the shared
 * comparison. Other tests change the replay's screen and seed, kill the session while it records,
 * or give a recording path that cannot be written. One test plays in a real window on a virtual
 * display and needs tools from outside the build.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/apps/file_text.h"
#include "tests/apps/program_run.h"
#include "tests/support/app_fixture.h"

namespace {

using apps_test::ReadFile;
using nlohmann::json;

// The shell's exit status is the answer: 0 when it can resolve the name, anything else when it
// cannot.
bool Have(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// A recorded session and its headless replay, each from a fresh data folder of its own.
class RecordedPlay : public ::testing::Test {
protected:
    // Names a run's data folder and dump after it, so two runs in one test share neither: "replay"
    // gives the folder "replay" and the file "replay.json".
    std::string Session(const std::string& name) const {
        return "--data-dir " + (folder.Path() / name).string() + " --dump-state " + Dump(name).string();
    }
    std::filesystem::path Dump(const std::string& name) const { return folder.Path() / (name + ".json"); }
    std::filesystem::path Recording() const { return folder.Path() / "recording.json"; }

    // The replay's state dump is the session's own.
    void ExpectReplayEndsAlike(const std::string& replayOptions) const {
        // Needs a finished session that wrote both Recording() and Dump("session"). The options
        // have to end the replay where the session ended, since the final states are compared.
        const apps_test::ProgramRun replay = apps_test::RunProgram(
            "--headless " + Session("replay") + " --input " + Recording().string() + " " + replayOptions);
        // An ASSERT returns from this helper alone: it keeps a failed replay's dump from being
        // parsed, while the calling test goes on.
        ASSERT_EQ(replay.status, 0) << replay.output;
        const json recorded = json::parse(ReadFile(Dump("session")));
        // Compared as parsed JSON, so spacing and the order of keys do not count.
        EXPECT_EQ(json::parse(ReadFile(Dump("replay"))), recorded);
    }

    // GoogleTest builds a new fixture object for each test, so no test sees another's recording or
    // dumps.
    test_support::TempFolder folder;
};

TEST_F(RecordedPlay, AHeadlessSessionReplaysToTheSameState) {
    const apps_test::ProgramRun session = apps_test::RunProgram(
        "--headless --autoplay --levels 2 " + Session("session") + " --record " + Recording().string());
    ASSERT_EQ(session.status, 0) << session.output;
    const json events = json::parse(ReadFile(Recording()))["events"];
    ASSERT_TRUE(events.is_array());
    std::set<std::string> types;
    for (const json& event : events) {
        types.insert(event["type"].get<std::string>());
    }
    // Comparing whole sets fails on an unexpected type of event as well as on a missing one.
    EXPECT_EQ(types, (std::set<std::string>{"down", "move", "up"}));
    // The dump is expected to stand at the level after the last one played: 2 + 1 = 3.
    EXPECT_EQ(json::parse(ReadFile(Dump("session")))["level"]["number"], 3);
    ExpectReplayEndsAlike("--levels 2");
}

// A replay takes the screen size and seed of its recording, and says so when they differ from its own.
TEST_F(RecordedPlay, AReplayPlaysAtTheRecordedScreenAndSeedUnlessToldOtherwise) {
    const apps_test::ProgramRun session =
        apps_test::RunProgram("--headless --autoplay --levels 1 --screen 540x960 --seed 5 " +
                              Session("session") + " --record " + Recording().string());
    ASSERT_EQ(session.status, 0) << session.output;
    const json recording = json::parse(ReadFile(Recording()));
    EXPECT_EQ(recording["screen"], json({{"width", 540}, {"height", 960}}));
    EXPECT_EQ(recording["seed"], 5);
    const std::string name = Recording().string();
    // Each case pairs the replay's options with the warnings expected: screen and seed left out,
    // both equal to the recording's, and both different from it.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"--levels 1",
         {name + " was recorded at 540x960: replayed at that size rather than 1080x1920 (--screen chooses)",
          name + " was recorded with seed 5: replayed with it (--seed chooses)"}},
        {"--frames 60 --screen 540x960 --seed 5", {}},
        {"--frames 60 --screen 1080x1920 --seed 6",
         {name + " was recorded at 540x960, replayed at --screen 1080x1920: it may play differently",
          name + " was recorded with seed 5, replayed with --seed 6: it may play differently"}},
    };
    for (const auto& [options, warnings] : cases) {
        SCOPED_TRACE(options);
        const apps_test::ProgramRun replay =
            apps_test::RunProgram("--headless " + Session("replay") + " --input " + name + " " + options);
        EXPECT_EQ(replay.status, 0) << replay.output;
        for (const std::string& warning : warnings) {
            EXPECT_NE(replay.output.find("[warning] " + warning), std::string::npos) << replay.output;
        }
        // An empty list means that no warning at all may appear, not that warnings go unchecked.
        if (warnings.empty()) {
            EXPECT_EQ(replay.output.find("[warning]"), std::string::npos) << replay.output;
        }
        // Only this replay plays the session's one level at its size and seed. The others stop
        // after 60 frames, so their dumps are not compared.
        if (options == "--levels 1") {
            EXPECT_EQ(json::parse(ReadFile(Dump("replay"))), json::parse(ReadFile(Dump("session"))));
        }
    }
}

// Events reach the recording as the session goes, so one killed outright replays up to where it was.
TEST_F(RecordedPlay, ARecordingCutShortByKillReplaysUpToWhereItGot) {
    apps_test::RunningProgram session("--headless --autoplay --frames 0 --data-dir " +
                                      (folder.Path() / "session").string() + " --record " +
                                      Recording().string());
    // The loop also ends when the output does, so a session that dies early does not hang the test
    // here.
    for (std::optional<std::string> line; (line = session.ReadLine()) && !line->starts_with("level 3:");) {
    }
    // Written within a second: level 3 is in the file by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // SIGKILL cannot be caught, so the session has no chance to finish its recording.
    session.Signal(SIGKILL);
    // Wait() adds 128 to the signal's number, here 128 + 9 = 137; a session that had already
    // exited by itself would fail this.
    ASSERT_EQ(session.Wait(), 128 + SIGKILL);
    const apps_test::ProgramRun replay =
        apps_test::RunProgram("--headless --levels 3 --data-dir " + (folder.Path() / "replay").string() +
                              " --input " + Recording().string());
    EXPECT_EQ(replay.status, 0) << replay.output;
    EXPECT_NE(
        replay.output.find(Recording().string() + ": the recording ends early (the session was cut short)"),
        std::string::npos)
        << replay.output;
}

// The folder "none" is not created, so the recording has no directory to go into.
TEST_F(RecordedPlay, AnUnwritableRecordingIsRefusedBeforeTheSessionStarts) {
    const apps_test::ProgramRun run = apps_test::RunProgram("--headless --frames 5 --record " +
                                                            (folder.Path() / "none" / "r.json").string());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("--record: cannot write"), std::string::npos) << run.output;
}

// The real program in a window on a virtual display, played with the mouse and a key from outside.
TEST_F(RecordedPlay, AWindowSessionReplaysHeadlessToTheSameState) {
    if (!Have("xvfb-run") || !Have("xdotool")) {
        GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/setup installs them)";
    }
    // The script plays in the background, drags left in 20 steps of 8 pixels, from x 270 to 270 -
    // 160 = 110, presses C and waits for the game. As `wait` comes last, the game's exit status
    // becomes the script's.
    const auto script = folder.Path() / "drive.sh";
    // The display driver keeps memory to the end of the process; leaks are checked by the headless runs.
    std::ofstream(script) << "set -e\n"
                          << "ASAN_OPTIONS=detect_leaks=0 " << ROOM_RUNNER_BINARY << " " << Session("session")
                          << " --record " << Recording() << " --frames 420 &\n"
                          << R"(game=$!
window=$(xdotool search --sync --onlyvisible --name "Room Runner" | head -n 1)
sleep 1.5
xdotool mousemove --window "$window" 270 700 mousedown 1
for step in $(seq 1 20); do xdotool mousemove --window "$window" $((270 - step * 8)) 700; sleep 0.03; done
sleep 0.3
xdotool mouseup 1
xdotool key c
wait "$game"
)";
    // The inner quotes keep the screen geometry a single argument of -s. Output goes to a file
    // because std::system returns only a status.
    const std::string command = "xvfb-run -a -s '-screen 0 640x1080x24' bash " + script.string() + " > " +
                                (folder.Path() / "output.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(folder.Path() / "output.txt");

    const json session = json::parse(ReadFile(Dump("session")));
    // These two checks show that the mouse and the key reached the game; without them a session
    // that got no input could still match its replay.
    EXPECT_LT(session["character"]["x"].get<float>(), -0.3f) << "dragged to the left";
    EXPECT_GE(session["money"]["counter"].get<int>(), 1000) << "the C key's money";
    // The same 420 frames as the session, so both dumps are taken at the same point.
    ExpectReplayEndsAlike("--screen 540x960 --frames 420");
}

}  // namespace
