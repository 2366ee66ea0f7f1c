#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace apps_test {

struct ProgramRun {
    int status = -1;
    std::string output;  // standard output and error together
};

// Runs the game program with `args`; `environment` goes before the command, e.g. "NAME=value".
inline ProgramRun RunProgram(const std::string& args, const std::string& environment = "") {
    const std::string command = environment + " " + std::string(ROOM_RUNNER_BINARY) + " " + args + " 2>&1";
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) {
        run.output += buffer.data();
    }
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace apps_test
