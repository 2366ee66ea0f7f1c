#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace apps_test {

struct ProgramRun {
    int status = -1;
    std::string output;  // standard output and error together
};

// Runs a shell command, its standard error joined to its output.
inline ProgramRun RunCommand(const std::string& command) {
    ProgramRun run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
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

// Runs the game program with `args`; `environment` goes before the command, e.g. "NAME=value".
inline ProgramRun RunProgram(const std::string& args, const std::string& environment = "") {
    return RunCommand(environment + " " + std::string(ROOM_RUNNER_BINARY) + " " + args);
}

// The game program running alongside the test, its standard output and error read line by line, so
// the test can act (send a signal) once the program has got somewhere.
class RunningProgram {
public:
    // Arguments split at spaces.
    explicit RunningProgram(const std::string& args) {
        std::vector<std::string> words{ROOM_RUNNER_BINARY};
        std::istringstream split(args);
        for (std::string word; split >> word;) {
            words.push_back(word);
        }
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        int ends[2];
        if (::pipe(ends) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(ends[1], STDOUT_FILENO);
            ::dup2(ends[1], STDERR_FILENO);
            ::close(ends[0]);
            ::close(ends[1]);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(ends[1]);
        output_ = ::fdopen(ends[0], "r");
    }
    ~RunningProgram() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
        if (output_) {
            std::fclose(output_);
        }
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // The next line without its end, or none once the program's output has ended.
    std::optional<std::string> ReadLine() {
        std::array<char, 1024> buffer{};
        if (!output_ || !std::fgets(buffer.data(), buffer.size(), output_)) {
            return std::nullopt;
        }
        std::string line(buffer.data());
        if (line.ends_with('\n')) {
            line.pop_back();
        }
        all_ += line + "\n";
        return line;
    }
    void Signal(int signal) const { ::kill(pid_, signal); }
    pid_t Pid() const { return pid_; }
    // Reads the rest of the output, then waits: the exit status, or 128 + the signal that ended it.
    int Wait() {
        while (ReadLine()) {
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Every line read so far.
    const std::string& Output() const { return all_; }

private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
    bool waited_ = false;
    std::string all_;
};

}  // namespace apps_test
