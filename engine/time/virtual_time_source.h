#pragma once

#include "engine/time/time_source.h"

namespace engine {

// A deterministic source for tests and replays: every frame lasts exactly the set length, and real time
// moves only by whole frames and by explicit Advance calls.
class VirtualTimeSource final : public TimeSource {
public:
    static constexpr double kDefaultFrameSeconds = 1.0 / 60.0;

    explicit VirtualTimeSource(double frameSeconds = kDefaultFrameSeconds) : frameSeconds_(frameSeconds) {}

    void SetFrameSeconds(double seconds) { frameSeconds_ = seconds; }
    double FrameSeconds() const { return frameSeconds_; }

    // Moves real time without starting a frame, as work inside a frame would.
    void Advance(double seconds) { realtime_ += seconds; }

    double NextFrameSeconds() override;
    double RealtimeSeconds() const override { return realtime_; }

private:
    double frameSeconds_;
    double realtime_ = 0;
};

}  // namespace engine
