/*
 * Prints a log message to stderr as one line.
 */
#include <cstdio>

#include "engine/log/log_output.h"

namespace engine {

void WriteLogLine(LogLevel level, std::string_view message) {
    // A string_view need not end in a null, so explicit lengths bound both texts.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                 LogLevelName(level).data(), static_cast<int>(message.size()), message.data());
}

}  // namespace engine
