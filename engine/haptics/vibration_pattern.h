#pragma once

#include <vector>

#include "engine/haptics/haptic_level.h"

namespace engine {

// How a plain vibration motor (one that can only be on or off) plays a one-shot level: milliseconds on,
// off, on, ... Selection is the shortest tick and heavy impact the longest pulse; success and warning
// are two pulses, failure three. None is empty.
std::vector<int> VibrationPattern(HapticLevel level);

}  // namespace engine
