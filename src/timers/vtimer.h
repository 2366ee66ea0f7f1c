#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace VellFramework {

class TimerManager;

// One countdown that calls its completion handler when its duration has passed, optionally repeating
// with a gap between runs. Made, advanced and recycled by the TimerManager; game code configures it
// through TimerExtensions. Registration hands out an `engine::Ref<VTimer>`, which reads as empty once the
// timer is gone: the manager destroys a timer that ended by itself, and a killed one goes back to the pool
// with every handle to it emptied, so that a stale handle never reaches the next registration.
class VTimer : public engine::Trackable {
public:
    using Action = std::function<void()>;
    using FloatAction = std::function<void(float)>;

    float duration() const { return _duration; }
    void SetDuration(float value);
    // Completions in all; -1 repeats without end. 0 still completes once.
    int loops() const { return _loops; }
    void SetLoops(int value);
    // True from a completion until the next repetition starts.
    bool isCompleted() const { return _isCompleted; }
    bool usesRealTime() const { return _usesRealTime; }
    // Switching clocks keeps the time elapsed so far: the start is moved onto the new clock.
    void SetUsesRealTime(bool value);
    const FloatAction& onUpdate() const { return _onUpdate; }
    void SetOnUpdate(FloatAction action);

    bool isLooped() const { return _loops == -1 || hadLoop < _loops; }
    bool isPaused() const { return _timeElapsedBeforePause.has_value(); }
    bool isCancelled() const { return _timeElapsedBeforeCancel.has_value(); }
    bool isDone() const {
        return (_isCompleted && _loops != -1 && hadLoop >= _loops) || isCancelled() || isOwnerDestroyed();
    }

    // Called with the elapsed time when the timer is cancelled.
    FloatAction onKill;
    // Called with the elapsed time when the timer is paused.
    FloatAction onPause;
    Action onResume;
    // Pause between two repetitions, in seconds of game time.
    float loopDuration = 0;

    // Back to a fresh running timer started now on the game clock; `autoDestroyOwner` (may be null)
    // ends it silently when destroyed.
    void Init(float duration, Action onComplete, engine::Component* autoDestroyOwner);
    void Update();
    void Complete();
    void Cancel(bool isComplete = false);
    void Pause();
    void Resume();
    // Ignored between two repetitions.
    void ChangeDuration(float newDuration);

    float GetTimeElapsed() const;
    float GetTimeRemaining() const { return _duration - GetTimeElapsed(); }
    // A timer of duration 0 is always complete: 1 and 0 rather than zero divided by zero.
    float GetRatioComplete() const { return _duration == 0 ? 1.0f : GetTimeElapsed() / _duration; }
    float GetRatioRemaining() const {
        return _duration == 0 ? 0.0f : (_duration - GetTimeElapsed()) / _duration;
    }

private:
    friend class TimerManager;

    bool isOwnerDestroyed() const { return _hasAutoDestroyOwner && !_autoDestroyOwner; }
    float GetWorldTime() const;
    float GetFireTime() const { return _startTime + _duration; }
    // The gap timer's handler: starts the next repetition, unless this timer has been killed since.
    Action RestartHandler();

    // The manager skips a timer in passes where all its advance would do is record the update time
    // (see TimerManager::WakeTime). Every change that could make a pass matter tells the manager.
    void Touched();
    // Brings the update time to what the skipped passes would have recorded, before it is read.
    void CatchUpLastUpdate();

    float _duration = 0;
    int _loops = 1;
    int hadLoop = 0;
    bool _isCompleted = false;
    bool _usesRealTime = false;
    Action _onComplete;
    FloatAction _onUpdate;
    float _startTime = 0;
    float _lastUpdateTime = 0;
    std::optional<float> _timeElapsedBeforeCancel;
    std::optional<float> _timeElapsedBeforePause;
    engine::Ref<engine::Component> _autoDestroyOwner;
    bool _hasAutoDestroyOwner = false;

    // The manager holding this timer, and where it lists it; empty while the timer is not registered.
    engine::Ref<TimerManager> _manager;
    std::size_t _slot = 0;
};

}  // namespace VellFramework
