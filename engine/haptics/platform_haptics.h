#pragma once

#include <memory>

#include "engine/haptics/haptics_device.h"

namespace engine {

// The haptics of the platform the program runs on: in the browser the page's vibration
// (`navigator.vibrate`, nothing where the browser has none); elsewhere there is no motor and requests
// are logged (LoggingHaptics).
std::unique_ptr<HapticsDevice> OpenPlatformHaptics();

}  // namespace engine
