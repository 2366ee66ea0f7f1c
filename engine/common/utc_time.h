#pragma once

#include <chrono>
#include <ctime>
#include <string>

namespace engine {

// The current time in UTC written by strftime's `format`, at most 31 characters.
inline std::string UtcNow(const char* format) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    return std::string(text, std::strftime(text, sizeof text, format, &utc));
}

// The suffix of a store copy set aside: `YYYYMMDDTHHMMSSZ`.
inline std::string UtcStamp() {
    return UtcNow("%Y%m%dT%H%M%SZ");
}

}  // namespace engine
