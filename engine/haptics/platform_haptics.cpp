/*
 * Hands the caller a new logging device to own as the platform's haptics.
 */
#include "engine/haptics/platform_haptics.h"

#include "engine/haptics/logging_haptics.h"

namespace engine {

std::unique_ptr<HapticsDevice> OpenPlatformHaptics() {
    return std::make_unique<LoggingHaptics>();
}

}  // namespace engine
