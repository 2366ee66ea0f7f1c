#include "engine/time/clock.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Frame and step lengths rarely sum exactly in binary (six 1/60 s frames vs five 0.02 s steps); this
// much slack lets such boundaries count as reached, so the step pattern stays deterministic.
constexpr double kStepTolerance = 1e-6;
constexpr double kSmoothing = 0.2;

bool IsPositiveFinite(double value) {
    return std::isfinite(value) && value > 0;
}

}  // namespace

Clock::Clock(std::unique_ptr<TimeSource> source) : source_(std::move(source)) {
    assert(source_);
}

Clock::~Clock() {
    // Never leave components reading a dead clock.
    if (current_ == this) {
        current_ = nullptr;
    }
}

void Clock::BeginFrame() {
    ++frameCount_;
    const double frame = source_->NextFrameSeconds();
    // `!(frame > 0)` also catches NaN from a misbehaving source.
    unscaledDeltaTime_ = !(frame > 0) ? 0.0 : std::min(frame, maximumDeltaTime_);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += unscaledDeltaTime_;
    smoothDeltaTime_ =
        frameCount_ == 1 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * kSmoothing;
    inFixedStep_ = false;
}

bool Clock::BeginFixedStep() {
    inFixedStep_ = fixedTime_ + fixedDeltaTime_ <= time_ + kStepTolerance;
    if (inFixedStep_) {
        fixedTime_ += fixedDeltaTime_;
    }
    return inFixedStep_;
}

float Clock::DeltaTime() const {
    return static_cast<float>(inFixedStep_ ? fixedDeltaTime_ : deltaTime_);
}

bool Clock::SetFixedDeltaTime(double seconds) {
    if (!IsPositiveFinite(seconds)) {
        return false;
    }
    fixedDeltaTime_ = seconds;
    return true;
}

bool Clock::SetTimeScale(float scale) {
    if (std::isnan(scale) || scale < 0) {
        return false;
    }
    timeScale_ = scale;
    return true;
}

void Clock::SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate_ = framesPerSecond > 0 ? framesPerSecond : kUncappedFrameRate;
}

bool Clock::SetMaximumDeltaTime(double seconds) {
    if (!IsPositiveFinite(seconds)) {
        return false;
    }
    maximumDeltaTime_ = seconds;
    return true;
}

}  // namespace engine
