#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/common/current_scope.h"
#include "engine/scene/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_value.h"

namespace engine {

class SceneObject;
class TweenHandle;
class SequenceHandle;
class TweenRef;
template <class Self>
class TweenControls;

// What a tween does when one pass over its duration ends and loops remain: start over from the start
// value, or play back to it.
enum class LoopType : std::uint8_t { Restart, Yoyo };

// One tween's place in its manager. It goes stale, and handles with it read as inactive, once the
// tween has ended, even if the place is reused.
struct TweenId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

// Owns and advances every tween and sequence. Tweens are plain records in one contiguous array,
// advanced in creation order; the per-frame pass allocates nothing and calls handlers only where set.
//
// A tween captures its start value when its delay has passed, writes the exact end value when it ends,
// and is removed once done. A tween whose target has been destroyed ends silently. Handlers run inside
// `Advance`; they may create tweens (which first advance in the next pass) and kill or complete any
// tween, including their own. Tweens inside a sequence follow their sequence: kills by id or target,
// pauses and restarts act on top-level tweens only.
class TweenManager : public Trackable {
public:
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager the free functions of `engine::tween` use; null when none is installed.
    static TweenManager* Current() { return current_; }
    static void SetCurrent(TweenManager* manager) { current_ = manager; }

    // Installs a manager as current for its lifetime, then puts back the one before.
    using Scope = CurrentScope<TweenManager>;

    // A tween of one property of `target` (described by `ops`) towards `end` over `duration` seconds.
    TweenHandle Start(Trackable& target, const TweenOps& ops, const TweenValue& end, float duration);
    // Hands `drive` the eased progress of each advance: 0 at the start, 1 at the end, beyond either for
    // overshooting eases. For motions that no single property describes, such as paths.
    using Drive = std::function<void(Trackable& target, float progress)>;
    TweenHandle StartDriven(Trackable& target, Drive drive, float duration);
    // An empty sequence; it plays what is put into it before its first advance.
    SequenceHandle StartSequence();

    // Moves every playing top-level tween on by the frame's scaled or unscaled time.
    void Advance(float deltaTime, float unscaledDeltaTime);

    // Ends every top-level tween with this id, at its end value and with its completion handler when
    // `complete`, else where it stands. Returns how many were ended.
    int Kill(std::string_view id, bool complete = false);
    // The same for the top-level tweens of `target`: a component, or a scene object (its own tweens and
    // those of its components).
    int KillTweensOf(const Trackable& target, bool complete = false);

    // Tweens and sequences not yet ended, those inside sequences included.
    int ActiveCount() const;

private:
    friend class TweenRef;
    template <class Self>
    friend class TweenControls;
    friend class TweenHandle;
    friend class SequenceHandle;

    static constexpr std::uint32_t kNoParent = UINT32_MAX;

    struct Entry {
        double at = 0;    // start within one pass of the sequence
        double span = 0;  // the child's delay and all its loops
        TweenId child;    // a nested tween, or none for a callback
        std::function<void()> callback;
    };

    // What few tweens need, kept out of the array the per-frame pass walks.
    struct Extras {
        std::string id;
        std::function<void()> onComplete;
        std::function<void()> onUpdate;
        std::function<void()> onStepComplete;
        Drive drive;                 // driven tweens only
        std::vector<Entry> entries;  // sequences: by start time, ties in insertion order
        double lastStart = 0;        // sequences: where the latest placed child begins, for joins
        double cursor = 0;           // sequences: where within one pass the children were last put
        bool atOrigin = true;        // sequences: callbacks at the cursor itself are still due
    };

    // Two cache lines: what the per-frame pass reads of a tween, and no more.
    struct alignas(64) Record {
        Ref<Trackable> target;
        const TweenOps* ops = nullptr;  // null for a sequence
        std::unique_ptr<Extras> extras;
        TweenValue start;
        TweenValue end;
        double elapsed = 0;   // top level: seconds since the start, delay included
        double position = 0;  // point of play, delay excluded, loops included
        double duration = 0;  // one pass
        double delay = 0;
        int loops = 1;            // passes in all; -1 without end
        std::uint32_t moves = 0;  // counts moves of the point of play, to notice those made by handlers
        std::uint32_t slot = 0;
        std::uint32_t parent = kNoParent;  // slot of the owning sequence
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::Restart;
        bool dead = false;
        bool paused = false;
        bool started = false;  // start value captured
        bool relative = false;
        bool unscaled = false;
        bool sequence = false;
    };

    struct Slot {
        std::uint32_t record = 0;
        std::uint32_t generation = 1;
    };

    TweenId Add(Record record);
    Record* Find(TweenId id);
    const Record* Find(TweenId id) const;
    std::size_t IndexOf(const Record& record) const { return slots_[record.slot].record; }
    Extras& ExtrasOf(Record& record);

    // Playback (tween_playback.cpp). Each returns false once the record at `index` has ended.
    bool GoTo(std::size_t index, double position, bool silent);
    // False, having done nothing, unless the record is a started plain tween moving forward within a pass.
    static bool RenderWithinPass(Record& record, double position);
    bool Render(std::size_t index, std::int64_t loop, double local, bool silent);
    bool StepChildren(std::size_t index, double to, bool silent);
    bool Fire(std::size_t index, std::function<void()> Extras::*handler);
    bool Finish(std::size_t index);

    void Drop(std::size_t index);
    void Complete(std::size_t index);
    void End(std::size_t index, bool complete) { complete ? Complete(index) : Drop(index); }
    void Restart(std::size_t index);
    void Compact();

    // Sequence building; refused (with an error) once the sequence has started or sits in another.
    enum class Placement { Append, Join, At };
    void Place(TweenId sequence, TweenId child, Placement where, double at);
    void PlaceCallback(TweenId sequence, std::function<void()> callback, Placement where, double at);
    void AddInterval(TweenId sequence, float seconds);
    Record* EditableSequence(TweenId sequence);
    void InsertEntry(Record& sequence, Entry entry);

    static inline TweenManager* current_ = nullptr;

    std::vector<Record> records_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    int deadCount_ = 0;
    bool advancing_ = false;
};

}  // namespace engine
