/*
 * Answers each haptics request with one line of log text and keeps no state.
 */
#include "engine/haptics/logging_haptics.h"

#include <sstream>
#include <string>

#include "engine/log/log.h"

namespace engine {

void LoggingHaptics::PlayOneShot(const OneShotHaptic& request) {
    Log("Haptics: one-shot " + std::string(HapticLevelName(request.level)));
}

void LoggingHaptics::StartContinuous(const ContinuousHaptic& request) {
    std::ostringstream line;
    // A stream prints floats in short form, 0.5 as "0.5", where std::to_string would give
    // "0.500000".
    line << "Haptics: continuous intensity " << request.intensity << ", sharpness " << request.sharpness
         << ", " << request.duration << " s, fallback " << HapticLevelName(request.fallbackLevel);
    Log(line.str());
}

void LoggingHaptics::StopContinuous(const ContinuousHapticStop&) {
    Log("Haptics: stop continuous");
}

}  // namespace engine
