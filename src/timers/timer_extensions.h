#pragma once

#include <string>

#include "engine/scene/component.h"
#include "src/timers/vtimer.h"

namespace VellFramework {

// Fluent set-up of a timer right after registration. Every operation returns the timer it was given
// and passes an empty one through untouched (the manager is gone at shutdown), so calls nest:
//   TimerExtensions::SetLoops(TimerExtensions::AttachTimer(*this, 1, onTick), 3);
class TimerExtensions {
public:
    TimerExtensions() = delete;

    // A timer owned by `component`: it ends silently when the component is destroyed.
    static VTimer* AttachTimer(engine::Component& component, float duration, VTimer::Action onComplete);
    static VTimer* SetId(VTimer* vTimer, std::string id);
    static VTimer* SetLoops(VTimer* vTimer, int loops = -1, float loopDuration = 0);
    static VTimer* OnUpdate(VTimer* vTimer, VTimer::FloatAction action);
    static VTimer* SetUseRealTime(VTimer* vTimer, bool useRealTime = true);
    static VTimer* OnKill(VTimer* vTimer, VTimer::FloatAction onKill);
    static VTimer* OnPause(VTimer* vTimer, VTimer::FloatAction onPause);
    static VTimer* OnResume(VTimer* vTimer, VTimer::Action onResume);
};

}  // namespace VellFramework
