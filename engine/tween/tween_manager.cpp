/*
 * Stores tweens and sequences, hands out ids for them, and assembles sequence timelines. Records
 * sit packed in one vector, and slots translate an id into a record's current index, so records
 * can move while handles stay usable. Ending a record marks it dead and advances its slot's
 * generation, which makes old ids fail at once; the space is reclaimed later by Compact. Sequence
 * children are ordinary records that carry their parent's slot, and the sequence lists them as
 * entries sorted by time.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween_handle.h"

namespace engine {
namespace {

// The scene object a target belongs to (itself for an object), so that killing an object's tweens
// also reaches those of its components.
const Trackable* ObjectOf(const Trackable& target) {
    // A target that is neither a component nor a scene object yields null, so KillTweensOf can
    // reach it only by a direct match.
    if (const auto* component = dynamic_cast<const Component*>(&target)) {
        return &component->Object();
    }
    return dynamic_cast<const SceneObject*>(&target);
}

}  // namespace

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    // Another manager may have become current in the meantime, and its registration must survive
    // this one's destruction.
    if (current_ == this) {
        current_ = nullptr;
    }
}

TweenHandle TweenManager::Start(Trackable& target, const TweenOps& ops, const TweenValue& end,
                                float duration) {
    Record record;
    record.target = Ref<Trackable>(&target);
    // Only the address is kept, so the ops table must outlive the tween; tables with static
    // storage do.
    record.ops = &ops;
    record.end = end;
    record.duration = duration > 0.0f ? duration : 0.0f;
    return TweenHandle(*this, Add(std::move(record)));
}

TweenHandle TweenManager::StartDriven(Trackable& target, Drive drive, float duration) {
    // The progress itself is the tweened value; the drive does the writing.
    static constexpr TweenOps kProgressOps{
        [](Trackable&) { return TweenValue{}; },
        [](Trackable&, const TweenValue&, const TweenValue&, float) {},
        [](Trackable&, const TweenValue&) {},
        [](const TweenValue& start, const TweenValue& by) { return TweenValue{{start.v[0] + by.v[0]}}; },
    };
    TweenHandle handle = Start(target, kProgressOps, TweenValue{{1.0f}}, duration);
    // The lookup cannot fail, as the tween was added on the line above and nothing has run since
    // that could end it.
    ExtrasOf(*Find(handle.Id())).drive = std::move(drive);
    return handle;
}

SequenceHandle TweenManager::StartSequence() {
    Record record;
    record.sequence = true;
    // Created up front because Place, InsertEntry and Drop use a sequence's extras without
    // checking for null.
    record.extras = std::make_unique<Extras>();
    return SequenceHandle(*this, Add(std::move(record)));
}

// May reallocate the record vector, so pointers and references to records obtained earlier must
// not be used afterwards.
TweenId TweenManager::Add(Record record) {
    std::uint32_t slot;
    if (freeSlots_.empty()) {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    } else {
        // A reused slot had its generation raised by Drop. If slot 3 was handed out with
        // generation 0, its next tween gets {3, 1}, and the old {3, 0} no longer matches.
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    slots_[slot].record = static_cast<std::uint32_t>(records_.size());
    record.slot = slot;
    records_.push_back(std::move(record));
    return {slot, slots_[slot].generation};
}

TweenManager::Record* TweenManager::Find(TweenId id) {
    // The generation check also hides dead records that still await Compact, and must come before
    // the slot's record index is trusted.
    if (id.slot >= slots_.size() || slots_[id.slot].generation != id.generation) {
        return nullptr;
    }
    return &records_[slots_[id.slot].record];
}

const TweenManager::Record* TweenManager::Find(TweenId id) const {
    return const_cast<TweenManager*>(this)->Find(id);
}

TweenManager::Extras& TweenManager::ExtrasOf(Record& record) {
    if (!record.extras) {
        record.extras = std::make_unique<Extras>();
    }
    return *record.extras;
}

int TweenManager::Kill(std::string_view id, bool complete) {
    int killed = 0;
    // The count is taken first because completion handlers may start tweens; those are appended
    // past it and are left alone, even with the same id. Indexing stays valid if the vector
    // reallocates, but the record reference must not be used after End.
    const std::size_t count = records_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Record& record = records_[i];
        if (!record.dead && record.parent == kNoParent && record.extras && record.extras->id == id) {
            ++killed;
            End(i, complete);
        }
    }
    return killed;
}

int TweenManager::KillTweensOf(const Trackable& target, bool complete) {
    int killed = 0;
    const std::size_t count = records_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Record& record = records_[i];
        const Trackable* live = record.target.Get();
        // Tweens inside a sequence are passed over, and so are records whose target is gone or was
        // never set, as with sequences. Passing a scene object also matches its components'
        // tweens, while passing a component matches only its own.
        if (!record.dead && record.parent == kNoParent && live &&
            (live == &target || ObjectOf(*live) == &target)) {
            ++killed;
            End(i, complete);
        }
    }
    return killed;
}

// Counts paused and delayed tweens as well as sequence children: a sequence holding two tweens
// counts as three.
int TweenManager::ActiveCount() const {
    return static_cast<int>(
        std::count_if(records_.begin(), records_.end(), [](const Record& record) { return !record.dead; }));
}

void TweenManager::Drop(std::size_t index) {
    Record& record = records_[index];
    // Makes a repeated call harmless; otherwise the generation and the dead count would advance
    // twice for one record.
    if (record.dead) {
        return;
    }
    record.dead = true;
    ++slots_[record.slot].generation;
    ++deadCount_;
    if (record.sequence) {
        // Children end with their sequence, nested ones by recursion. Nothing is erased here, so
        // indices and the record reference hold throughout; children that ended earlier are no
        // longer found.
        for (const Entry& entry : record.extras->entries) {
            if (const Record* child = Find(entry.child)) {
                Drop(IndexOf(*child));
            }
        }
    }
}

// Removes ended records, keeping the order of the others (later tweens win over earlier ones on a
// shared property). Slots are reused only from here on, after their generation has moved on.
void TweenManager::Compact() {
    if (deadCount_ == 0) {
        return;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].dead) {
            freeSlots_.push_back(records_[i].slot);
            continue;
        }
        if (kept != i) {
            records_[kept] = std::move(records_[i]);
        }
        // Points the slot at the record's new index. If the middle one of three records is dead,
        // the third moves from 2 to 1 and its slot follows, so its handles still work.
        slots_[records_[kept].slot].record = static_cast<std::uint32_t>(kept);
        ++kept;
    }
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(kept), records_.end());
    deadCount_ = 0;
}

// Returns null silently for an ended sequence, but logs when it has begun or is nested. Time spent
// in the delay counts too, through elapsed. The id must belong to a sequence, since callers go on
// to use its extras.
TweenManager::Record* TweenManager::EditableSequence(TweenId sequence) {
    Record* record = Find(sequence);
    if (!record) {
        return nullptr;
    }
    if (record->started || record->elapsed > 0 || record->parent != kNoParent) {
        LogError("A sequence cannot change once it has started or is inside another sequence");
        return nullptr;
    }
    return record;
}

void TweenManager::InsertEntry(Record& sequence, Entry entry) {
    Extras& extras = *sequence.extras;
    // Searching for the first later entry places equal times in the order they were added.
    const auto after = std::upper_bound(extras.entries.begin(), extras.entries.end(), entry.at,
                                        [](double at, const Entry& placed) { return at < placed.at; });
    // An entry lengthens the sequence only if it runs past the end: with duration 2, a span of 1
    // at 0.5 leaves 2, while at 1.5 it gives 2.5.
    sequence.duration = std::max(sequence.duration, entry.at + entry.span);
    extras.entries.insert(after, std::move(entry));
}

void TweenManager::Place(TweenId sequence, TweenId child, Placement where, double at) {
    Record* owner = EditableSequence(sequence);
    if (!owner) {
        return;
    }
    Record* tween = Find(child);
    // Being in at most one sequence also rules out cycles: once B is inside A, B accepts no
    // entries, so A cannot be put into B.
    if (!tween || tween->started || tween->elapsed > 0 || tween->parent != kNoParent) {
        LogError("Only a tween that has not started and is in no sequence can join a sequence");
        return;
    }
    if (tween == owner) {
        LogError("A sequence cannot contain itself");
        return;
    }
    // An endless child would make the span below negative and has no end for later entries to
    // follow, so it plays once.
    if (tween->loops < 0) {
        tween->loops = 1;
    }
    // Stores the slot rather than the record index, because Compact changes indices.
    tween->parent = owner->slot;
    Entry entry;
    entry.at = where == Placement::Append ? owner->duration
                                          : (where == Placement::Join ? owner->extras->lastStart : at);
    // A child with delay 0.5, duration 1 and 2 loops spans 2.5 seconds; appended at 1, it brings
    // the sequence to 3.5.
    entry.span = tween->delay + tween->duration * tween->loops;
    entry.child = child;
    // Callbacks and intervals do not touch this, so a Join after them still lines up with the
    // latest tween.
    owner->extras->lastStart = entry.at;
    InsertEntry(*owner, std::move(entry));
}

void TweenManager::PlaceCallback(TweenId sequence, std::function<void()> callback, Placement where,
                                 double at) {
    Record* owner = EditableSequence(sequence);
    if (!owner || !callback) {
        return;
    }
    Entry entry;
    // An appended callback sits at the current end, so a tween appended next starts at that same
    // time.
    entry.at = where == Placement::At ? at : owner->duration;
    entry.callback = std::move(callback);
    InsertEntry(*owner, std::move(entry));
}

void TweenManager::AddInterval(TweenId sequence, float seconds) {
    if (Record* owner = EditableSequence(sequence)) {
        // A pause has no entry; it only moves the end. From 1 second, an interval of 0.5 makes the
        // next Append start at 1.5, and a trailing pause counts towards the length.
        owner->duration += seconds;
    }
}

}  // namespace engine
