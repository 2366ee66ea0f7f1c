#pragma once

namespace engine {

// Where a clock gets its frame lengths and real time from.
class TimeSource {
public:
    virtual ~TimeSource() = default;

    // Unscaled length, in seconds, of the frame about to start. Called once per frame.
    virtual double NextFrameSeconds() = 0;
    // Seconds since the source started; may advance within a frame.
    virtual double RealtimeSeconds() const = 0;
};

}  // namespace engine
