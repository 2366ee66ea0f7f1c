/*
 * Turns the parsed options into the limits a run stops at, settling the level target first because
 * the headless frame limit is computed from it.
 */
#include "apps/room-runner/run_limits.h"

#include <limits>

namespace room_runner {
namespace {

constexpr int kHeadlessFrames = 600;
constexpr int kAutoplayLevels = 3;

}  // namespace

RunLimits LimitsFor(const Options& options) {
    RunLimits limits;
    limits.levels = options.levels;
    if (options.headless && options.autoplay && !options.levels && !options.frames) {
        limits.levels = kAutoplayLevels;
    }
    if (options.frames) {
        if (*options.frames > 0) {
            limits.frames = *options.frames;
        }
    } else if (options.headless) {
        // Dividing first keeps the product from overflowing: 3 levels give 3 * 10800 = 32400
        // frames, while a target too large to multiply gets the largest int.
        limits.frames = !limits.levels ? kHeadlessFrames
                        : *limits.levels > std::numeric_limits<int>::max() / kFramesPerLevelAtMost
                            ? std::numeric_limits<int>::max()
                            : *limits.levels * kFramesPerLevelAtMost;
    }
    return limits;
}

}  // namespace room_runner
