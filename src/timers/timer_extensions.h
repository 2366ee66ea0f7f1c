#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "src/timers/vtimer.h"

namespace VellFramework {

// Fluent set-up of a timer right after registration. Every operation returns the timer it was given
// and passes an empty one (ended, killed, or none because the manager is gone at shutdown) through
// untouched, so calls nest:
//   TimerExtensions::SetLoops(TimerExtensions::AttachTimer(*this, 1, onTick), 3);
class TimerExtensions {
public:
    TimerExtensions() = delete;

    // A timer owned by `component`: it ends silently when the component is destroyed.
    static engine::Ref<VTimer> AttachTimer(engine::Component& component, float duration,
                                           VTimer::Action onComplete);
    static engine::Ref<VTimer> SetId(engine::Ref<VTimer> vTimer, std::string id);
    static engine::Ref<VTimer> SetLoops(engine::Ref<VTimer> vTimer, int loops = -1, float loopDuration = 0);
    static engine::Ref<VTimer> OnUpdate(engine::Ref<VTimer> vTimer, VTimer::FloatAction action);
    static engine::Ref<VTimer> SetUseRealTime(engine::Ref<VTimer> vTimer, bool useRealTime = true);
    static engine::Ref<VTimer> OnKill(engine::Ref<VTimer> vTimer, VTimer::FloatAction onKill);
    static engine::Ref<VTimer> OnPause(engine::Ref<VTimer> vTimer, VTimer::FloatAction onPause);
    static engine::Ref<VTimer> OnResume(engine::Ref<VTimer> vTimer, VTimer::Action onResume);
};

}  // namespace VellFramework
