#pragma once

#include <chrono>
#include <functional>

namespace engine {

// Holds a loop to a frame rate: after each frame it sleeps until the next one is due. A frame that ends a
// little late is made up by the next one; one that ends more than a frame late starts a new schedule
// from now rather than being made up with a burst of short frames.
class FramePacer {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // Where the pacer reads the time and how it waits: the steady clock and a real sleep, unless a test
    // gives its own.
    struct Timing {
        std::function<TimePoint()> now;
        std::function<void(TimePoint)> sleepUntil;
    };
    static Timing RealTiming();

    explicit FramePacer(Timing timing = RealTiming());

    // Called when a frame has run. Rates of 0 or less do not wait.
    void EndFrame(int framesPerSecond);

private:
    Timing timing_;
    int rate_ = 0;  // of the running schedule; 0 before the first paced frame
    TimePoint scheduleStart_{};
    long long framesScheduled_ = 0;
};

}  // namespace engine
