#pragma once

namespace engine {

// Gameplay's view of the current clock (Clock::Current()). Without one, readers return what a fresh
// clock would and setters do nothing.
//
//   Now()               game time at the start of this frame, scaled (Clock::Time)
//   DeltaTime()         scaled frame length; the fixed step length inside a fixed step
//   UnscaledDeltaTime() frame length ignoring the time scale
//   UnscaledNow()       game time ignoring the time scale (Clock::UnscaledTime)
//   SmoothDeltaTime()   moving average of DeltaTime
//   Realtime()          real seconds since startup, advancing within a frame (Clock::RealtimeSinceStartup)
//   FixedDeltaTime()    fixed step length
//   TimeScale()         game speed; SetTimeScale refuses negative and NaN values and returns false
//   FrameCount()        frames begun so far; 0 before the first
//   TargetFrameRate()   frames per second the loop aims for; -1 when uncapped
class Time {
public:
    Time() = delete;

    static float Now();
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float UnscaledNow();
    static float SmoothDeltaTime();
    static float Realtime();
    static float FixedDeltaTime();
    static float TimeScale();
    static bool SetTimeScale(float scale);
    static int FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace engine
