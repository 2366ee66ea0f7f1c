#include <emscripten/emscripten.h>

#include "engine/log/log_output.h"

namespace engine {
namespace {

// Level 0 info, 1 warning, 2 error; the text is UTF-8 of the given length.
// clang-format off
EM_JS(void, ConsoleWrite, (int level, const char* text, int length), {
    const line = UTF8ToString(text, length);
    if (level === 2) {
        console.error(line);
    } else if (level === 1) {
        console.warn(line);
    } else {
        console.log(line);
    }
});
// clang-format on

}  // namespace

void WriteLogLine(LogLevel level, std::string_view message) {
    const int code = level == LogLevel::Error ? 2 : level == LogLevel::Warning ? 1 : 0;
    ConsoleWrite(code, message.data(), static_cast<int>(message.size()));
}

}  // namespace engine
