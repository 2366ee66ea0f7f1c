#pragma once

#include "engine/scene/component.h"

// Stops and restarts game time.
class TimeV : public engine::Component {
public:
    static void StopTime();
    static void StartTime(float scale = 1.0f);
};
