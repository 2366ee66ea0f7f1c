/*
 * Halts or resumes the game by setting the engine's time scale.
 */
#include "src/util/time_v.h"

#include "engine/time/time.h"

void TimeV::StopTime() {
    engine::Time::SetTimeScale(0.0f);
}

void TimeV::StartTime(float scale) {
    engine::Time::SetTimeScale(scale);
}
