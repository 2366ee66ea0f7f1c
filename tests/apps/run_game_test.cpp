/*
 * Runs scripts/run-game through a shell with a fake cmake first on the PATH, so that no real build
 * takes place. The fake logs its calls, prints noisy build output and leaves a small room-runner
 * that echoes its arguments, which makes the script's choices visible in the captured output. The
 * tests cover what is started with and without a display, the progress line on a terminal and a
 * failed build.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/apps/file_text.h"
#include "tests/apps/program_run.h"
#include "tests/support/app_fixture.h"

namespace {

namespace fs = std::filesystem;

// scripts/run-game with a stand-in for cmake that talks as much as a real build and "builds" a
// room-runner that prints its arguments.
class RunGameScript : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder.Path() / "bin");
        const fs::path cmake = folder.Path() / "bin" / "cmake";
        // Prints 120 lines, three for each of 40 steps, before it does anything else. With --build
        // it then either fails with status 2, if BREAK_BUILD is set, or writes the program into
        // the build folder given as its second argument.
        std::ofstream(cmake) << R"(#!/usr/bin/env bash
echo "cmake $*" >> "$CMAKE_CALLS"
for i in $(seq 1 40); do
    echo "gmake[2]: Entering directory '/somewhere'"
    echo "[ $i%] Building CXX object part$i.cpp.o"
    echo "gmake[2]: Leaving directory '/somewhere'"
done
if [ "$1" = --build ]; then
    if [ -n "${BREAK_BUILD:-}" ]; then echo "part7.cpp:3:1: error: broken" >&2; exit 2; fi
    mkdir -p "$2/bin"
    printf '#!/bin/sh\necho "room-runner $*"\n' > "$2/bin/room-runner"
    chmod +x "$2/bin/room-runner"
fi
)";
        // A file made by a stream is not executable, and the shell would pass over it for a real
        // cmake later on the PATH.
        fs::permissions(cmake, fs::perms::owner_all, fs::perm_options::add);
    }

    std::string Command(const std::string& environment, const std::string& args) const {
        // Both display variables are removed first and `environment` is placed after that, so a
        // test sees a display only when it sets one, whatever machine it runs on.
        return "env -u DISPLAY -u WAYLAND_DISPLAY PATH=" + (folder.Path() / "bin").string() +
               ":$PATH CMAKE_CALLS=" + (folder.Path() / "calls").string() +
               " BUILD_DIR=" + (folder.Path() / "build").string() + " JOBS=3 " + environment + " " +
               std::string(ROOM_RUNNER_SOURCE_DIR) + "/scripts/run-game " + args;
    }
    apps_test::ProgramRun Run(const std::string& environment, const std::string& args) const {
        return apps_test::RunCommand(Command(environment, args));
    }
    // As on a terminal of its own.
    apps_test::ProgramRun RunOnTerminal(const std::string& environment, const std::string& args) const {
        // script runs the command on a pseudo-terminal, and -e hands back the status of the
        // command. The command is wrapped in single quotes, so neither argument may contain one.
        return apps_test::RunCommand("script -qec '" + Command(environment, args) + "' /dev/null");
    }

    std::string Calls() const { return apps_test::ReadFile(folder.Path() / "calls"); }

    test_support::TempFolder folder;
};

TEST_F(RunGameScript, BuildsOnlyTheGameQuietlyThenStartsItForTheDisplayThereIs) {
    struct Case {
        const char* environment;
        const char* args;
        std::string output;
    };
    // Without a display the script adds --headless in front of the given arguments, and --autoplay
    // too when there are none; with a display they pass unchanged.
    const Case cases[] = {
        {"", "",
         "building room-runner ...\n"
         "run-game: no display found, the built-in player plays three levels headless\n"
         "room-runner --headless --autoplay\n"},
        {"", "--seed 3",
         "building room-runner ...\nrun-game: no display found, running headless\n"
         "room-runner --headless --seed 3\n"},
        {"DISPLAY=:99", "--frames 5", "building room-runner ...\nroom-runner --frames 5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + " " + c.args);
        const apps_test::ProgramRun run = Run(c.environment, c.args);
        EXPECT_EQ(run.status, 0);
        // Equality, not a search, is what proves that none of the build's own lines get through.
        EXPECT_EQ(run.output, c.output);
    }
    EXPECT_NE(
        Calls().find("cmake --build " + (folder.Path() / "build").string() + " --target room-runner -j 3"),
        std::string::npos)
        << Calls();
}

// A newcomer's first build takes a while: the one line counts up as it goes.
TEST_F(RunGameScript, OnATerminalTheLineShowsHowFarTheBuildHasGot) {
    const apps_test::ProgramRun run = RunOnTerminal("DISPLAY=:99", "--frames 5");
    EXPECT_EQ(run.status, 0) << run.output;
    // Each update starts with a carriage return and overwrites the line before it.
    EXPECT_TRUE(run.output.starts_with("building room-runner ...\rbuilding room-runner ... 1%\r"))
        << run.output;
    // The terminal turns each newline into "\r\n", hence the endings here.
    EXPECT_NE(run.output.find("\rbuilding room-runner ... 40%\r\nroom-runner --frames 5\r\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("Building CXX object"), std::string::npos) << run.output;
}

TEST_F(RunGameScript, AFailedBuildShowsWhatTheBuildSaidAndStartsNothing) {
    const apps_test::ProgramRun run = Run("BREAK_BUILD=1", "");
    // The script's own status, not the 2 that the fake cmake exits with.
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.output.starts_with("building room-runner ...\n")) << run.output;
    EXPECT_NE(run.output.find("part7.cpp:3:1: error: broken"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[ 40%] Building CXX object part40.cpp.o"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Entering directory"), std::string::npos) << run.output;
    EXPECT_TRUE(run.output.ends_with("run-game: the build failed\n")) << run.output;
    // Had the game been started, its echo would read "room-runner --headless --autoplay"; the
    // "building room-runner ..." line does not match this search.
    EXPECT_EQ(run.output.find("room-runner --"), std::string::npos) << run.output;
}

}  // namespace
