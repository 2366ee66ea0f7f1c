#include "src/timers/timer_extensions.h"

#include <utility>

#include "src/timers/timer_manager.h"

namespace VellFramework {

VTimer* TimerExtensions::AttachTimer(engine::Component& component, float duration,
                                     VTimer::Action onComplete) {
    TimerManager* manager = TimerManager::VInstance();
    return manager ? manager->RegisterTimer(duration, std::move(onComplete), &component) : nullptr;
}

VTimer* TimerExtensions::SetId(VTimer* vTimer, std::string id) {
    TimerManager* manager = TimerManager::VInstance();
    return manager ? manager->SetId(vTimer, std::move(id)) : vTimer;
}

VTimer* TimerExtensions::SetLoops(VTimer* vTimer, int loops, float loopDuration) {
    if (vTimer) {
        vTimer->SetLoops(loops);
        vTimer->loopDuration = loopDuration;
    }
    return vTimer;
}

VTimer* TimerExtensions::OnUpdate(VTimer* vTimer, VTimer::FloatAction action) {
    if (vTimer) {
        vTimer->SetOnUpdate(std::move(action));
    }
    return vTimer;
}

VTimer* TimerExtensions::SetUseRealTime(VTimer* vTimer, bool useRealTime) {
    if (vTimer) {
        vTimer->SetUsesRealTime(useRealTime);
    }
    return vTimer;
}

VTimer* TimerExtensions::OnKill(VTimer* vTimer, VTimer::FloatAction onKill) {
    if (vTimer) {
        vTimer->onKill = std::move(onKill);
    }
    return vTimer;
}

VTimer* TimerExtensions::OnPause(VTimer* vTimer, VTimer::FloatAction onPause) {
    if (vTimer) {
        vTimer->onPause = std::move(onPause);
    }
    return vTimer;
}

VTimer* TimerExtensions::OnResume(VTimer* vTimer, VTimer::Action onResume) {
    if (vTimer) {
        vTimer->onResume = std::move(onResume);
    }
    return vTimer;
}

}  // namespace VellFramework
