/*
 * Turns the command line into options and passes them to one of three ends: help on stdout, a
 * report run or a game run, whose result is the exit status. A parse error goes to stderr with
 * status 2.
 */
#include <cstdio>
#include <string_view>
#include <vector>

#include "apps/room-runner/game_session.h"
#include "apps/room-runner/options.h"
#include "apps/room-runner/report/report.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const room_runner::ParsedOptions parsed = room_runner::ParseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "room-runner: %s (see --help)\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(room_runner::UsageText().c_str(), stdout);
        return 0;
    }
    if (!parsed.options->reportFile.empty()) {
        return room_runner::RunReport(*parsed.options);
    }
    return room_runner::RunGame(*parsed.options);
}
