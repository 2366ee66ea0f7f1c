#pragma once

#include <memory>

#include "engine/common/current_scope.h"
#include "engine/time/time_source.h"
#include "engine/time/wall_time_source.h"

namespace engine {

// Frame and fixed-step timing. The frame loop drives it:
//
//     clock.BeginFrame();
//     while (clock.BeginFixedStep()) { /* physics */ }
//     clock.EndFixedSteps();
//
// Fixed steps run while the fixed time lags the frame's game time by a whole step. With exact 1/60 s
// frames and the default 0.02 s step, frames get 0,1,1,1,1,1 steps, repeating: 50 steps in 60 frames.
// Times accumulate in double so long sessions keep their precision; readers hand out float.
class Clock {
public:
    static constexpr double kDefaultFixedDeltaTime = 0.02;
    static constexpr double kDefaultMaximumDeltaTime = 1.0 / 3.0;
    static constexpr int kUncappedFrameRate = -1;

    // The clock owns its source; by default it runs on wall time.
    explicit Clock(std::unique_ptr<TimeSource> source = std::make_unique<WallTimeSource>());
    ~Clock();
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    void BeginFrame();
    // True while a fixed step is due; each true advances the fixed time by one step.
    bool BeginFixedStep();
    void EndFixedSteps() { inFixedStep_ = false; }

    // Game time at the start of this frame; constant within the frame.
    float Time() const { return static_cast<float>(time_); }
    // Scaled length of this frame, or the fixed step length while inside a fixed step.
    float DeltaTime() const;
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
    float UnscaledTime() const { return static_cast<float>(unscaledTime_); }
    // Moving average of the scaled frame length, for display and gentle adaptation.
    float SmoothDeltaTime() const { return static_cast<float>(smoothDeltaTime_); }
    // Real seconds since the source started; advances within a frame on wall time.
    float RealtimeSinceStartup() const { return static_cast<float>(source_->RealtimeSeconds()); }
    int FrameCount() const { return frameCount_; }

    float FixedDeltaTime() const { return static_cast<float>(fixedDeltaTime_); }
    // Refuses steps that are not positive and finite: a zero step would never catch up.
    bool SetFixedDeltaTime(double seconds);
    // Game time the fixed steps have reached; inside a step, the time this step simulates up to.
    float FixedTime() const { return static_cast<float>(fixedTime_); }
    bool InFixedStep() const { return inFixedStep_; }

    float TimeScale() const { return timeScale_; }
    // Refuses negative and NaN scales, keeping the old one.
    bool SetTimeScale(float scale);

    // Frames per second the loop aims for; kUncappedFrameRate (or any value <= 0) means no cap.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond);

    // Longest unscaled frame the clock accepts; longer frames (a stall, a breakpoint) are cut to it.
    float MaximumDeltaTime() const { return static_cast<float>(maximumDeltaTime_); }
    // Refuses lengths that are not positive and finite.
    bool SetMaximumDeltaTime(double seconds);

    // The clock components read; null when none is installed.
    static Clock* Current() { return current_; }
    static void SetCurrent(Clock* clock) { current_ = clock; }

    // Installs a clock as current for its lifetime, then puts back the one before.
    using Scope = CurrentScope<Clock>;

private:
    static inline Clock* current_ = nullptr;

    std::unique_ptr<TimeSource> source_;
    int frameCount_ = 0;
    double time_ = 0;
    double deltaTime_ = 0;
    double unscaledTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double smoothDeltaTime_ = 0;
    double fixedTime_ = 0;
    double fixedDeltaTime_ = kDefaultFixedDeltaTime;
    double maximumDeltaTime_ = kDefaultMaximumDeltaTime;
    float timeScale_ = 1;
    int targetFrameRate_ = kUncappedFrameRate;
    bool inFixedStep_ = false;
};

}  // namespace engine
