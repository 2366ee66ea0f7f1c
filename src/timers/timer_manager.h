#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "src/core/mono_singleton.h"
#include "src/timers/vtimer.h"

namespace VellFramework {

// Owns every registered timer and advances each of them once per frame from its own per-frame
// callback. Timer objects come from the plain-object pool; killed ones go back to it, timers that end
// by themselves are destroyed. Timers can be found again by a string id (shared ids reach all holders).
class TimerManager : public MonoSingleton<TimerManager> {
public:
    // The timer counts from now and is first advanced at the next pass (never inside this call). The
    // handle reads as empty once the timer has ended and been dropped, or has been killed.
    engine::Ref<VTimer> RegisterTimer(float duration, VTimer::Action onComplete,
                                      engine::Component* autoDestroyOwner = nullptr);
    // Gives a registered timer an id; a timer that was only pending is then running at once. A timer the
    // manager does not hold (ended, killed, unknown) is left alone.
    engine::Ref<VTimer> SetId(engine::Ref<VTimer> timer, std::string id);

    // Running timers whose id is `timerId`; for the empty id, also every timer registered since the last
    // pass.
    void KillTimer(std::string_view timerId, bool isComplete = false);
    // Cancels a timer the manager holds (completing it first if `isComplete`) and recycles the object.
    // A timer it no longer holds is left alone, so one object never goes back to the pool twice.
    void KillTimer(const engine::Ref<VTimer>& timer, bool isComplete = false);
    void PauseTimer(const engine::Ref<VTimer>& timer);
    void PauseTimer(std::string_view timerId);
    void ResumeTimer(const engine::Ref<VTimer>& timer);
    void ResumeTimer(std::string_view timerId);
    // Kills every timer without completing it; afterwards none is left, not even one a kill handler
    // registered meanwhile.
    void CancelAllTimers();
    void PauseAllTimers();
    void ResumeAllTimers();

    // For state dumps: the timers the passes advance, and those registered since the last pass.
    int RunningCount() const { return CountTimers(true); }
    int PendingCount() const { return CountTimers(false); }

    // One pass, as the per-frame callback runs it; benchmarks drive it directly.
    void Tick() { UpdateAllTimers(); }

protected:
    void Update() override { UpdateAllTimers(); }

private:
    friend class VTimer;

    int CountTimers(bool running) const;

    static constexpr float kEveryPass = -std::numeric_limits<float>::infinity();
    static constexpr std::size_t kNoSlot = std::numeric_limits<std::size_t>::max();

    // What the manager knows of a registered timer besides the object.
    struct Name {
        std::string id;
        bool running = false;  // for a pending timer: SetId already made it a running one
    };

    // What a pass reads of a timer before deciding to read the timer itself.
    struct Watch {
        float wakeAt = kEveryPass;  // see WakeTime
        bool owned = false;         // the owner, in `_owners`, must be checked every pass
    };

    // Keeps every list walk that runs handlers balanced, also when a handler throws.
    class WalkScope {
    public:
        explicit WalkScope(int& walks) : walks_(walks) { ++walks_; }
        ~WalkScope() { --walks_; }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;

    private:
        int& walks_;
    };

    std::unique_ptr<VTimer> CreateTimer(float duration, VTimer::Action onComplete,
                                        engine::Component* autoDestroyOwner);
    void UpdateAllTimers();
    void Kill(VTimer& timer, bool isComplete);

    // The timer's place in the lists; none for a timer the manager does not hold.
    std::optional<std::size_t> Find(const VTimer* timer) const;
    bool IsRunning(std::size_t slot) const { return slot < _firstPending || _names[slot].running; }
    // Applies `op` to the running timers whose name matches, then, if `withPending`, to every pending
    // timer. Each part sees the timers listed when it begins; timers removed meanwhile are skipped.
    template <class Match, class Op>
    void Walk(Match match, bool withPending, Op op);
    void RecycleKilled();
    void Sweep();

    // The game time before which a pass would only record the update time of `timer` (as long as its
    // owner lives): its fire time while it simply runs on the game clock, else kEveryPass (paused,
    // between repetitions, cancelled, on real time or reporting progress).
    static float WakeTime(const VTimer& timer);
    // A change to the timer: the next pass advances it, and its owner is taken anew.
    void Wake(const VTimer& timer);
    // The game time the last pass that reached `timer` ran at, i.e. what its advance would have recorded.
    float SkippedUpdateTime(const VTimer& timer) const;

    // The running timers and those registered since the last pass are one list in order of
    // registration: the pending ones are its tail, from `_firstPending` on. A slot emptied by a kill or
    // a drop is swept out after the pass. These vectors go in step; a pass reads little more than
    // `_watch` and, for owned timers, `_owners`.
    std::vector<std::unique_ptr<VTimer>> _timers;
    std::vector<Watch> _watch;
    std::vector<engine::Ref<engine::Component>> _owners;
    std::vector<Name> _names;
    std::size_t _firstPending = 0;
    // Killed timers wait here for the next pass before going back to the pool: a handler of the killed
    // timer may still be running, and a new registration must not overwrite it.
    std::vector<std::unique_ptr<VTimer>> _killed;
    float _passTime = 0;
    float _previousPassTime = 0;
    std::size_t _passSlot = kNoSlot;  // the slot being advanced while a pass runs
    int _walks = 0;
    bool _holes = false;
};

}  // namespace VellFramework
