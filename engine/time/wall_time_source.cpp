/*
 * Measures time as differences between steady_clock readings, which do not jump when the system's
 * date or time is changed.
 */
#include "engine/time/wall_time_source.h"

namespace engine {
namespace {

double SecondsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

double WallTimeSource::NextFrameSeconds() {
    const auto now = std::chrono::steady_clock::now();
    // Empty only before the first call, when there is nothing to measure from.
    const double seconds = lastFrameStart_ ? SecondsBetween(*lastFrameStart_, now) : kFirstFrameSeconds;
    lastFrameStart_ = now;
    return seconds;
}

double WallTimeSource::RealtimeSeconds() const {
    return SecondsBetween(start_, std::chrono::steady_clock::now());
}

}  // namespace engine
