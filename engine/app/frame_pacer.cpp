#include "engine/app/frame_pacer.h"

#include <thread>
#include <utility>

namespace engine {

FramePacer::Timing FramePacer::RealTiming() {
    // A timed sleep of the thread, no spinning: it wakes within the system's timer slack.
    return {[] { return std::chrono::steady_clock::now(); },
            [](TimePoint until) { std::this_thread::sleep_until(until); }};
}

FramePacer::FramePacer(Timing timing) : timing_(std::move(timing)) {}

void FramePacer::EndFrame(int framesPerSecond) {
    if (framesPerSecond <= 0) {
        rate_ = 0;
        return;
    }
    const TimePoint now = timing_.now();
    if (framesPerSecond != rate_) {
        rate_ = framesPerSecond;
        scheduleStart_ = now;
        framesScheduled_ = 0;
    }
    // Counted from the schedule's start, so the rounding of 1/rate does not add up over the frames.
    ++framesScheduled_;
    const TimePoint due =
        scheduleStart_ + std::chrono::duration_cast<TimePoint::duration>(
                             std::chrono::duration<double>(static_cast<double>(framesScheduled_) / rate_));
    const std::chrono::duration<double> period(1.0 / rate_);
    if (due > now) {
        timing_.sleepUntil(due);
    } else if (now - due > period) {
        // More than a frame behind: start over rather than make it up with a burst of short frames.
        scheduleStart_ = now;
        framesScheduled_ = 0;
    }
    // A little late: no sleep, and the next frame is due on time again.
}

}  // namespace engine
