/*
 * Forwards each static call to whichever clock is current at that moment. Nothing is cached, so
 * installing another clock takes effect with the next call, and each function has its own answer
 * for when there is none.
 */
#include "engine/time/time.h"

#include "engine/time/clock.h"

namespace engine {

float Time::Now() {
    const Clock* clock = Clock::Current();
    return clock ? clock->Time() : 0.0f;
}

float Time::DeltaTime() {
    const Clock* clock = Clock::Current();
    return clock ? clock->DeltaTime() : 0.0f;
}

float Time::UnscaledDeltaTime() {
    const Clock* clock = Clock::Current();
    return clock ? clock->UnscaledDeltaTime() : 0.0f;
}

float Time::UnscaledNow() {
    const Clock* clock = Clock::Current();
    return clock ? clock->UnscaledTime() : 0.0f;
}

float Time::SmoothDeltaTime() {
    const Clock* clock = Clock::Current();
    return clock ? clock->SmoothDeltaTime() : 0.0f;
}

float Time::Realtime() {
    const Clock* clock = Clock::Current();
    return clock ? clock->RealtimeSinceStartup() : 0.0f;
}

float Time::FixedDeltaTime() {
    const Clock* clock = Clock::Current();
    // The default step, 0.02 s, rather than 0, so that code dividing by the step length also works
    // without a clock.
    return clock ? clock->FixedDeltaTime() : static_cast<float>(Clock::kDefaultFixedDeltaTime);
}

float Time::TimeScale() {
    const Clock* clock = Clock::Current();
    return clock ? clock->TimeScale() : 1.0f;
}

bool Time::SetTimeScale(float scale) {
    Clock* clock = Clock::Current();
    // False either because there is no clock or because the clock refused the scale; the result
    // does not tell which.
    return clock && clock->SetTimeScale(scale);
}

int Time::FrameCount() {
    const Clock* clock = Clock::Current();
    return clock ? clock->FrameCount() : 0;
}

int Time::TargetFrameRate() {
    const Clock* clock = Clock::Current();
    return clock ? clock->TargetFrameRate() : Clock::kUncappedFrameRate;
}

void Time::SetTargetFrameRate(int framesPerSecond) {
    if (Clock* clock = Clock::Current()) {
        clock->SetTargetFrameRate(framesPerSecond);
    }
}

}  // namespace engine
