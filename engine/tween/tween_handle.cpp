/*
 * Implements the handles through which callers steer tweens that the manager owns. A handle stores
 * only a weak manager reference and an id, and looks the record up again on each call, so an ended
 * tween turns the call into a no-op. Settings write straight into the record, while sequence
 * building goes to the manager, which checks that the sequence may still change. The setters
 * return the handle itself even when they did nothing, so chains keep working.
 */
#include "engine/tween/tween_handle.h"

#include <cmath>
#include <utility>

#include "engine/log/log.h"

namespace engine {
namespace {

// Negative values become 0, and so does NaN, because its comparison with 0 is false.
float NonNegative(float seconds) {
    return seconds > 0.0f ? seconds : 0.0f;
}

}  // namespace

// A tween of another manager cannot be found here, and is refused like an ended one.
TweenId SequenceHandle::ChildId(const TweenRef& tween) const {
    // Ids are slot numbers with a generation, meaningful only within one manager; the same id in
    // another manager could name an unrelated tween.
    return tween.Manager() == Manager() ? tween.Id() : TweenId{};
}

// The result points into the manager's record vector, which moves when tweens are added or
// compacted. Use it at once and do not store it.
TweenManager::Record* TweenRef::Find() const {
    TweenManager* manager = manager_.Get();
    return manager ? manager->Find(id_) : nullptr;
}

bool TweenRef::IsActive() const {
    return Find() != nullptr;
}

// Tests only this record's own pause flag, so a tween still waiting out its delay also counts as
// playing.
bool TweenRef::IsPlaying() const {
    const TweenManager::Record* record = Find();
    return record && !record->paused;
}

void TweenRef::Kill(bool complete) {
    if (TweenManager::Record* record = Find()) {
        TweenManager& manager = *manager_.Get();
        manager.End(manager.IndexOf(*record), complete);
    }
}

template <class Self>
Self& TweenControls<Self>::SetDelay(float seconds) {
    if (TweenManager::Record* record = Find()) {
        // Place has already worked out the child's span from its delay, so a later change would
        // leave the sequence's timeline out of step.
        if (record->parent != TweenManager::kNoParent) {
            LogError("A tween's delay cannot change once it is in a sequence");
        } else {
            record->delay = NonNegative(seconds);
        }
    }
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetLoops(int loops, LoopType type) {
    if (TweenManager::Record* record = Find()) {
        if (record->parent != TweenManager::kNoParent) {
            LogError("A tween's loops cannot change once it is in a sequence");
        } else {
            // Negative counts are stored as -1 and 0 as 1: -3 becomes -1, 0 becomes 1, and 4 stays
            // 4.
            record->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            record->loopType = type;
        }
    }
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetId(std::string id) {
    if (TweenManager::Record* record = Find()) {
        // Manager() needs no null check here, since Find could not have returned a record without
        // a live manager. The extras are created on first use.
        Manager()->ExtrasOf(*record).id = std::move(id);
    }
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetIgnoreTimeScale(bool ignore) {
    if (TweenManager::Record* record = Find()) {
        record->unscaled = ignore;
    }
    return Me();
}

// Holds one handler per tween; a second call replaces the first. OnStepComplete and OnUpdate work
// the same way.
template <class Self>
Self& TweenControls<Self>::OnComplete(std::function<void()> handler) {
    if (TweenManager::Record* record = Find()) {
        Manager()->ExtrasOf(*record).onComplete = std::move(handler);
    }
    return Me();
}

template <class Self>
Self& TweenControls<Self>::OnStepComplete(std::function<void()> handler) {
    if (TweenManager::Record* record = Find()) {
        Manager()->ExtrasOf(*record).onStepComplete = std::move(handler);
    }
    return Me();
}

template <class Self>
Self& TweenControls<Self>::OnUpdate(std::function<void()> handler) {
    if (TweenManager::Record* record = Find()) {
        Manager()->ExtrasOf(*record).onUpdate = std::move(handler);
    }
    return Me();
}

template <class Self>
Self& TweenControls<Self>::Pause() {
    if (TweenManager::Record* record = Find()) {
        record->paused = true;
    }
    return Me();
}

template <class Self>
Self& TweenControls<Self>::Play() {
    if (TweenManager::Record* record = Find()) {
        record->paused = false;
    }
    return Me();
}

template <class Self>
Self& TweenControls<Self>::Restart() {
    if (TweenManager::Record* record = Find()) {
        Manager()->Restart(Manager()->IndexOf(*record));
    }
    return Me();
}

// The member templates are defined in this source file and the header declares these
// instantiations extern, so a new kind of handle needs a line in both places.
template class TweenControls<TweenHandle>;
template class TweenControls<SequenceHandle>;

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenManager::Record* record = Find()) {
        record->ease = ease;
    }
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (TweenManager::Record* record = Find()) {
        record->relative = relative;
    }
    return *this;
}

// The 0 is a filler: Place reads its time argument only for Placement::At.
SequenceHandle& SequenceHandle::Append(const TweenRef& tween) {
    if (TweenManager* manager = Manager()) {
        manager->Place(Id(), ChildId(tween), TweenManager::Placement::Append, 0);
    }
    return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenRef& tween) {
    if (TweenManager* manager = Manager()) {
        manager->Place(Id(), ChildId(tween), TweenManager::Placement::Join, 0);
    }
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float seconds, const TweenRef& tween) {
    if (TweenManager* manager = Manager()) {
        manager->Place(Id(), ChildId(tween), TweenManager::Placement::At, NonNegative(seconds));
    }
    return *this;
}

// Clamping keeps a negative pause from shortening the sequence, because AddInterval simply adds
// the value to the duration.
SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (TweenManager* manager = Manager()) {
        manager->AddInterval(Id(), NonNegative(seconds));
    }
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    if (TweenManager* manager = Manager()) {
        manager->PlaceCallback(Id(), std::move(callback), TweenManager::Placement::Append, 0);
    }
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float seconds, std::function<void()> callback) {
    if (TweenManager* manager = Manager()) {
        manager->PlaceCallback(Id(), std::move(callback), TweenManager::Placement::At, NonNegative(seconds));
    }
    return *this;
}

}  // namespace engine
