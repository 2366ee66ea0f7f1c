#include "src/timers/vtimer.h"

#include <algorithm>
#include <utility>

#include "engine/time/time.h"
#include "src/timers/timer_manager.h"

namespace VellFramework {

void VTimer::SetDuration(float value) {
    _duration = value;
    Touched();
}

void VTimer::SetLoops(int value) {
    _loops = value;
    Touched();
}

void VTimer::SetOnUpdate(FloatAction action) {
    _onUpdate = std::move(action);
    Touched();
}

void VTimer::SetUsesRealTime(bool value) {
    if (value == _usesRealTime) {
        return;
    }
    CatchUpLastUpdate();
    // The two clocks drift apart (time scale, start-up); unshifted, a switched timer would fire early
    // or late by that drift.
    const float before = GetWorldTime();
    _usesRealTime = value;
    const float shift = GetWorldTime() - before;
    _startTime += shift;
    _lastUpdateTime += shift;
    Touched();
}

void VTimer::Init(float duration, Action onComplete, engine::Component* autoDestroyOwner) {
    _duration = duration;
    _loops = 1;
    hadLoop = 0;
    onKill = nullptr;
    onPause = nullptr;
    onResume = nullptr;
    _isCompleted = false;
    _usesRealTime = false;
    loopDuration = 0;
    _onComplete = std::move(onComplete);
    _onUpdate = nullptr;
    _startTime = engine::Time::Now();
    _lastUpdateTime = _startTime;
    _timeElapsedBeforeCancel.reset();
    _timeElapsedBeforePause.reset();
    _autoDestroyOwner = autoDestroyOwner;
    _hasAutoDestroyOwner = autoDestroyOwner != nullptr;
    Touched();
}

void VTimer::Update() {
    if (isDone()) {
        return;
    }
    float now = GetWorldTime();
    if (isPaused()) {
        // Time spent paused does not count towards the duration.
        _startTime += now - _lastUpdateTime;
        _lastUpdateTime = now;
        return;
    }
    _lastUpdateTime = now;
    if (_onUpdate) {
        _onUpdate(GetTimeElapsed());
        // The handler may have ended this timer; a done timer calls no further handler. One that paused
        // itself at its fire time still completes now.
        if (isDone()) {
            return;
        }
        now = GetWorldTime();
    }
    if (_isCompleted) {
        return;
    }
    if (now >= GetFireTime()) {
        Complete();
    }
}

void VTimer::Complete() {
    ++hadLoop;
    if (_onComplete) {
        _onComplete();
    }
    _isCompleted = true;
    Touched();
    if (!isLooped()) {
        return;
    }
    if (TimerManager* manager = TimerManager::VInstance()) {
        manager->RegisterTimer(loopDuration, RestartHandler(), _autoDestroyOwner.Get());
    }
}

VTimer::Action VTimer::RestartHandler() {
    // A kill empties this handle before the object can serve another registration.
    return [timer = engine::Ref<VTimer>(*this)] {
        if (timer) {
            timer->_isCompleted = false;
            timer->_startTime = timer->GetWorldTime();
            timer->Touched();
        }
    };
}

void VTimer::Cancel(bool isComplete) {
    if (isDone()) {
        return;
    }
    if (isComplete) {
        Complete();
        // The completion handler may have cancelled it already; onKill runs once.
        if (isCancelled()) {
            return;
        }
    }
    _timeElapsedBeforeCancel = GetTimeElapsed();
    Touched();
    if (onKill) {
        onKill(*_timeElapsedBeforeCancel);
    }
    _timeElapsedBeforePause.reset();
}

void VTimer::Pause() {
    if (isPaused() || isDone()) {
        return;
    }
    CatchUpLastUpdate();
    _timeElapsedBeforePause = GetTimeElapsed();
    Touched();
    if (onPause) {
        onPause(*_timeElapsedBeforePause);
    }
}

void VTimer::Resume() {
    if (!isPaused() || isDone()) {
        return;
    }
    _timeElapsedBeforePause.reset();
    Touched();
    if (onResume) {
        onResume();
    }
}

void VTimer::ChangeDuration(float newDuration) {
    if (!_isCompleted) {
        SetDuration(newDuration);
    }
}

float VTimer::GetTimeElapsed() const {
    if (_isCompleted) {
        return _duration;
    }
    const float now = GetWorldTime();
    if (now >= GetFireTime()) {
        return _duration;
    }
    if (_timeElapsedBeforeCancel) {
        return *_timeElapsedBeforeCancel;
    }
    if (_timeElapsedBeforePause) {
        return *_timeElapsedBeforePause;
    }
    return now - _startTime;
}

void VTimer::Touched() {
    if (TimerManager* manager = _manager.Get()) {
        manager->Wake(*this);
    }
}

void VTimer::CatchUpLastUpdate() {
    // Real-time timers are advanced in every pass.
    if (_usesRealTime) {
        return;
    }
    if (const TimerManager* manager = _manager.Get()) {
        _lastUpdateTime = std::max(_lastUpdateTime, manager->SkippedUpdateTime(*this));
    }
}

float VTimer::GetWorldTime() const {
    return _usesRealTime ? engine::Time::Realtime() : engine::Time::Now();
}

}  // namespace VellFramework
