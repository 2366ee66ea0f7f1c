#pragma once

#include <string_view>

#include "engine/log/log.h"

namespace engine {

// Where the logger shows a line: stderr as "[level] text" natively, the browser's console in the page
// (console.log, console.warn or console.error by level, the text as it is).
void WriteLogLine(LogLevel level, std::string_view message);

}  // namespace engine
