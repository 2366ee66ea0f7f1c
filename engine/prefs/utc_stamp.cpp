/*
 * Formats the system clock's current second as UTC text.
 */
#include "engine/prefs/utc_stamp.h"

#include <chrono>
#include <ctime>

namespace engine {

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The sizeof includes the terminator: 16 characters plus one.
    char text[sizeof "YYYYMMDDTHHMMSSZ"];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace engine
