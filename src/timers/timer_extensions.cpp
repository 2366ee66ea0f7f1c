/*
 * Sets up timers through their handles and hands the same handle back, so calls can be nested.
 * Registration and ids go through the TimerManager singleton, which may be null; the other calls
 * write to the timer itself. Values that decide when a pass must look at the timer go through its
 * setters, which wake it in the manager, while the kill, pause and resume handlers are plain
 * fields that no pass reads.
 */
#include "src/timers/timer_extensions.h"

#include <utility>

#include "src/timers/timer_manager.h"

namespace VellFramework {

engine::Ref<VTimer> TimerExtensions::AttachTimer(engine::Component& component, float duration,
                                                 VTimer::Action onComplete) {
    TimerManager* manager = TimerManager::VInstance();
    return manager ? manager->RegisterTimer(duration, std::move(onComplete), &component)
                   : engine::Ref<VTimer>();
}

engine::Ref<VTimer> TimerExtensions::SetId(engine::Ref<VTimer> vTimer, std::string id) {
    TimerManager* manager = TimerManager::VInstance();
    // Only the chosen branch runs, so without a manager the handle is returned unmoved.
    return manager ? manager->SetId(std::move(vTimer), std::move(id)) : vTimer;
}

engine::Ref<VTimer> TimerExtensions::SetLoops(engine::Ref<VTimer> vTimer, int loops, float loopDuration) {
    if (vTimer) {
        vTimer->SetLoops(loops);
        // Needs no wake-up: it is read only when a completion registers the gap timer.
        vTimer->loopDuration = loopDuration;
    }
    return vTimer;
}

engine::Ref<VTimer> TimerExtensions::OnUpdate(engine::Ref<VTimer> vTimer, VTimer::FloatAction action) {
    if (vTimer) {
        vTimer->SetOnUpdate(std::move(action));
    }
    return vTimer;
}

engine::Ref<VTimer> TimerExtensions::SetUseRealTime(engine::Ref<VTimer> vTimer, bool useRealTime) {
    if (vTimer) {
        vTimer->SetUsesRealTime(useRealTime);
    }
    return vTimer;
}

engine::Ref<VTimer> TimerExtensions::OnKill(engine::Ref<VTimer> vTimer, VTimer::FloatAction onKill) {
    if (vTimer) {
        vTimer->onKill = std::move(onKill);
    }
    return vTimer;
}

engine::Ref<VTimer> TimerExtensions::OnPause(engine::Ref<VTimer> vTimer, VTimer::FloatAction onPause) {
    if (vTimer) {
        vTimer->onPause = std::move(onPause);
    }
    return vTimer;
}

engine::Ref<VTimer> TimerExtensions::OnResume(engine::Ref<VTimer> vTimer, VTimer::Action onResume) {
    if (vTimer) {
        vTimer->onResume = std::move(onResume);
    }
    return vTimer;
}

}  // namespace VellFramework
