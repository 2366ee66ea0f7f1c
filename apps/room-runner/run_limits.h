#pragma once

#include <optional>

#include "apps/room-runner/options.h"

namespace room_runner {

// A level lasts well under a minute; a headless run (or a report's session) asked for N levels gives up
// after three minutes of frames each.
inline constexpr int kFramesPerLevelAtMost = 3 * 60 * 60;

// When a run stops by itself; a window also stops when it is closed, any run on SIGINT or SIGTERM.
struct RunLimits {
    std::optional<int> frames;  // none: no frame limit
    std::optional<int> levels;  // stop once this many levels have been completed
};

// Headless: 600 frames, or three levels with --autoplay; a level target also bounds the frames, so a
// player that gets stuck cannot run for ever. A window: until closed. --frames and --levels override
// these, and --frames 0 means no frame limit.
RunLimits LimitsFor(const Options& options);

}  // namespace room_runner
