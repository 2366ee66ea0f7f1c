#pragma once

#include <chrono>
#include <optional>

#include "engine/time/time_source.h"

namespace engine {

// Real time from the monotonic system clock. A frame lasts from one frame start to the next; the first
// frame has no predecessor and is given a nominal 1/60 s.
class WallTimeSource final : public TimeSource {
public:
    static constexpr double kFirstFrameSeconds = 1.0 / 60.0;

    WallTimeSource() : start_(std::chrono::steady_clock::now()) {}

    double NextFrameSeconds() override;
    double RealtimeSeconds() const override;

private:
    std::chrono::steady_clock::time_point start_;
    std::optional<std::chrono::steady_clock::time_point> lastFrameStart_;
};

}  // namespace engine
