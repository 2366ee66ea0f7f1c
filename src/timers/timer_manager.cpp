/*
 * Keeps timers in parallel lists in which one index, stored in the timer's _slot, finds the timer,
 * its wake time, its owner and its id. UpdateAllTimers updates those that are due and passes over
 * the rest with a cheap comparison, while Walk applies a kill, pause or resume to many at once.
 * Removal only empties a place, so indexes hold while handlers run, and Sweep closes the gaps at
 * the end of a pass. Killed timers wait in _killed until a later pass returns them to the class
 * object pool.
 */
#include "src/timers/timer_manager.h"

#include <utility>

#include "engine/time/time.h"
#include "src/plain_pools/class_object_pool_manager.h"

namespace VellFramework {

engine::Ref<VTimer> TimerManager::RegisterTimer(float duration, VTimer::Action onComplete,
                                                engine::Component* autoDestroyOwner) {
    std::unique_ptr<VTimer> timer = CreateTimer(duration, std::move(onComplete), autoDestroyOwner);
    VTimer* registered = timer.get();
    // Read before the lists grow: this is the index the four appends below fill, and all four must
    // happen to keep the lists aligned.
    registered->_slot = _timers.size();
    registered->_manager = this;
    _names.emplace_back();
    _watch.push_back(Watch{kEveryPass, registered->_hasAutoDestroyOwner});
    _owners.push_back(registered->_autoDestroyOwner);
    _timers.push_back(std::move(timer));
    return registered;
}

std::unique_ptr<VTimer> TimerManager::CreateTimer(float duration, VTimer::Action onComplete,
                                                  engine::Component* autoDestroyOwner) {
    std::unique_ptr<VTimer> timer = ClassObjectPoolManager::VInstance()->GetClassObjectFromPool<VTimer>();
    timer->Init(duration, std::move(onComplete), autoDestroyOwner);
    return timer;
}

engine::Ref<VTimer> TimerManager::SetId(engine::Ref<VTimer> timer, std::string id) {
    if (const auto slot = Find(timer.Get())) {
        _names[*slot] = Name{std::move(id), true};
    }
    return timer;
}

void TimerManager::KillTimer(std::string_view timerId, bool isComplete) {
    Walk([timerId](const Name& name) { return name.id == timerId; }, timerId.empty(),
         [this, isComplete](VTimer& timer) { Kill(timer, isComplete); });
}

void TimerManager::KillTimer(const engine::Ref<VTimer>& timer, bool isComplete) {
    if (VTimer* const target = timer.Get()) {
        Kill(*target, isComplete);
    }
}

void TimerManager::Kill(VTimer& timer, bool isComplete) {
    const auto slot = Find(&timer);
    if (!slot) {
        return;
    }
    // Parked before its handlers run, so that they find it gone.
    _killed.push_back(std::move(_timers[*slot]));
    // The place stays behind as a null, since a walk or a pass may be using indexes into the list
    // right now.
    _holes = true;
    timer._manager.Reset();
    timer.Cancel(isComplete);
    // Handles to it, the gap timer's among them, must not reach the registration the object serves next.
    timer.ForgetRefs();
}

void TimerManager::PauseTimer(const engine::Ref<VTimer>& timer) {
    if (timer) {
        timer->Pause();
    }
}

void TimerManager::PauseTimer(std::string_view timerId) {
    Walk([timerId](const Name& name) { return name.id == timerId; }, timerId.empty(),
         [](VTimer& timer) { timer.Pause(); });
}

void TimerManager::ResumeTimer(const engine::Ref<VTimer>& timer) {
    if (timer) {
        timer->Resume();
    }
}

void TimerManager::ResumeTimer(std::string_view timerId) {
    Walk([timerId](const Name& name) { return name.id == timerId; }, timerId.empty(),
         [](VTimer& timer) { timer.Resume(); });
}

void TimerManager::CancelAllTimers() {
    Walk([](const Name&) { return true; }, true, [this](VTimer& timer) { Kill(timer, false); });
    // Handlers run by Kill may have registered timers the walk did not reach. They are dropped
    // here without a Cancel call and do not go to _killed for reuse.
    for (std::unique_ptr<VTimer>& timer : _timers) {
        if (timer) {
            timer.reset();
            _holes = true;
        }
    }
}

void TimerManager::PauseAllTimers() {
    Walk([](const Name&) { return true; }, true, [](VTimer& timer) { timer.Pause(); });
}

void TimerManager::ResumeAllTimers() {
    Walk([](const Name&) { return true; }, true, [](VTimer& timer) { timer.Resume(); });
}

void TimerManager::UpdateAllTimers() {
    // A pass asked for by a handler in the middle of a walk would reorder the list under it.
    if (_walks > 0) {
        return;
    }
    const WalkScope scope(_walks);
    // Done here and not in Kill, because a timer killed by its own handler must outlive the Update
    // still running in it.
    RecycleKilled();
    if (_timers.empty()) {
        return;
    }
    // Everything listed now stops being pending. With 5 timers the boundary is 5, so one
    // registered by a handler gets slot 5 and counts as pending until the next pass.
    _firstPending = _timers.size();
    const float gameNow = engine::Time::Now();
    _previousPassTime = _passTime;
    _passTime = gameNow;
    // Timers registered during the pass are appended and first advanced in the next one. A timer found
    // done is dropped, not recycled.
    for (std::size_t i = 0, count = _timers.size(); i < count; ++i) {
        const Watch& watch = _watch[i];
        // With wakeAt 12.0, a pass at 11.5 skips the timer and one at 12.0 updates it. A timer
        // whose owner has gone is not skipped, however early it is.
        if (gameNow < watch.wakeAt && (!watch.owned || _owners[i])) {
            continue;
        }
        VTimer* timer = _timers[i].get();
        if (!timer) {
            continue;
        }
        if (timer->isDone()) {
            _timers[i].reset();
            _holes = true;
            continue;
        }
        _passSlot = i;
        timer->Update();
        // Update may have killed this timer or made the lists grow, so the place is checked and
        // _watch is indexed afresh; the `watch` reference from above may no longer be valid.
        if (_timers[i].get() == timer) {
            _watch[i].wakeAt = WakeTime(*timer);
        }
    }
    _passSlot = kNoSlot;
    Sweep();
}

std::optional<std::size_t> TimerManager::Find(const VTimer* timer) const {
    // The slot number alone proves nothing: a killed timer keeps its old one, and another timer
    // may have moved there. Killing a timer twice therefore ends here the second time.
    if (!timer || timer->_slot >= _timers.size() || _timers[timer->_slot].get() != timer) {
        return std::nullopt;
    }
    return timer->_slot;
}

// Applies `op` to running timers that match, then, if asked, to whatever lies from _firstPending
// on, without consulting `match`. Each loop fixes its count first, so timers registered by
// handlers do not extend it, and rereads each place because `op` may have emptied it. The scope
// makes UpdateAllTimers return early, which keeps Sweep from moving entries meanwhile.
template <class Match, class Op>
void TimerManager::Walk(Match match, bool withPending, Op op) {
    const WalkScope scope(_walks);
    for (std::size_t i = 0, count = _timers.size(); i < count; ++i) {
        VTimer* timer = _timers[i].get();
        if (timer && IsRunning(i) && match(_names[i])) {
            op(*timer);
        }
    }
    if (!withPending) {
        return;
    }
    for (std::size_t i = _firstPending, count = _timers.size(); i < count; ++i) {
        if (VTimer* timer = _timers[i].get()) {
            op(*timer);
        }
    }
}

void TimerManager::RecycleKilled() {
    if (_killed.empty()) {
        return;
    }
    ClassObjectPoolManager* pools = ClassObjectPoolManager::VInstance();
    for (std::unique_ptr<VTimer>& timer : _killed) {
        pools->GiveBackClassObjectTomPool(std::move(timer));
    }
    _killed.clear();
}

void TimerManager::Sweep() {
    if (!_holes) {
        return;
    }
    // Closes gaps in order. For A, a hole, C and D with _firstPending 3, C moves to 1 and D to 2,
    // and _firstPending becomes 2, as A and C lay before it. Each moved timer needs its new _slot,
    // or Find would no longer recognise it.
    std::size_t kept = 0;
    std::size_t keptRunning = 0;
    for (std::size_t i = 0; i < _timers.size(); ++i) {
        if (!_timers[i]) {
            continue;
        }
        if (i < _firstPending) {
            ++keptRunning;
        }
        if (kept != i) {
            _timers[kept] = std::move(_timers[i]);
            _watch[kept] = _watch[i];
            _owners[kept] = std::move(_owners[i]);
            _names[kept] = std::move(_names[i]);
        }
        _timers[kept]->_slot = kept;
        ++kept;
    }
    _timers.resize(kept);
    _watch.resize(kept);
    _owners.resize(kept);
    _names.resize(kept);
    _firstPending = keptRunning;
    _holes = false;
}

float TimerManager::WakeTime(const VTimer& timer) {
    // Only a plain game-time timer may sleep until its fire time. A real-time one cannot be
    // compared with the game clock, and one with an update handler needs every pass.
    const bool simple = !timer._usesRealTime && !timer._onUpdate && !timer._isCompleted &&
                        !timer.isPaused() && !timer.isCancelled();
    return simple ? timer.GetFireTime() : kEveryPass;
}

void TimerManager::Wake(const VTimer& timer) {
    if (const auto slot = Find(&timer)) {
        // The lists hold copies of the wake time and the owner, so a change to a sleeping timer
        // goes unnoticed until this refreshes them.
        _watch[*slot] = Watch{kEveryPass, timer._hasAutoDestroyOwner};
        _owners[*slot] = timer._autoDestroyOwner;
    }
}

float TimerManager::SkippedUpdateTime(const VTimer& timer) const {
    // During a pass, the timers after the one being advanced were last reached by the previous pass.
    return _passSlot != kNoSlot && timer._slot > _passSlot ? _previousPassTime : _passTime;
}

int TimerManager::CountTimers(bool running) const {
    int count = 0;
    for (std::size_t slot = 0; slot < _timers.size(); ++slot) {
        // Reads as (timer present and running state equal) ? 1 : 0, so an emptied place counts in
        // neither total.
        count += _timers[slot] && IsRunning(slot) == running ? 1 : 0;
    }
    return count;
}

}  // namespace VellFramework
