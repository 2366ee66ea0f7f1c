/*
 * Forks, runs the program in the child, and reaps it with wait4, which yields the exit status and
 * that child's resource usage in one call.
 */
#include "bench/support/child_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace bench_support {

ChildRun RunChild(std::vector<std::string> arguments, bool quiet) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    // execvp finds the end of the list by this null pointer.
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (quiet) {
            if (const int nowhere = ::open("/dev/null", O_WRONLY); nowhere >= 0) {
                ::dup2(nowhere, STDOUT_FILENO);
            }
        }
        ::execvp(argv[0], argv.data());
        // Reached only when execvp fails; standard error is still open even in quiet mode.
        std::perror(argv[0]);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    ChildRun child;
    child.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    child.peakKiB = usage.ru_maxrss;
    // A child killed by a signal has no exit code and gives -1.
    child.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return child;
}

}  // namespace bench_support
