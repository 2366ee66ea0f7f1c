#pragma once

#include <functional>
#include <string>

#include "engine/scene/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_manager.h"

namespace engine {

// A weak, copyable reference to a tween or sequence. Once the tween has ended (or its manager is gone)
// every query reads false and every call does nothing, so a handle can be kept and used at any time.
class TweenRef {
public:
    TweenRef() = default;

    // Not yet ended: waiting out its delay, playing or paused.
    bool IsActive() const;
    bool IsPlaying() const;

    // Ends the tween where it stands, or with `complete` at its end value with its completion handler
    // (an endless tween at the end of its current pass).
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

protected:
    TweenRef(TweenManager& manager, TweenId id) : manager_(&manager), id_(id) {}

    TweenManager::Record* Find() const;
    TweenManager* Manager() const { return manager_.Get(); }
    TweenId Id() const { return id_; }

private:
    friend class SequenceHandle;

    Ref<TweenManager> manager_;
    TweenId id_;
};

// Settings shared by tweens and sequences; each returns the handle for chaining. Timing settings
// (delay, loops, time scale) are for top-level tweens before they join a sequence.
template <class Self>
class TweenControls : public TweenRef {
public:
    // Seconds to wait before the start value is captured and play begins.
    Self& SetDelay(float seconds);
    // Passes in all (0 counts as 1; -1 or any negative number plays without end).
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    Self& SetId(std::string id);
    // Runs on real frame time, whatever the time scale.
    Self& SetIgnoreTimeScale(bool ignore = true);
    // Once, when the last pass ends.
    Self& OnComplete(std::function<void()> handler);
    // At the end of every pass, the last included.
    Self& OnStepComplete(std::function<void()> handler);
    // After every advance that moved it.
    Self& OnUpdate(std::function<void()> handler);

    Self& Pause();
    Self& Play();
    // Back to the start values, delay included, and playing.
    Self& Restart();

protected:
    TweenControls() = default;
    TweenControls(TweenManager& manager, TweenId id) : TweenRef(manager, id) {}

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

// A tween of one property.
class TweenHandle : public TweenControls<TweenHandle> {
public:
    TweenHandle() = default;

    TweenHandle& SetEase(Ease ease);
    // The end value counts from the start value (added to it; for rotations, turned on from it).
    TweenHandle& SetRelative(bool relative = true);

private:
    friend class TweenManager;
    TweenHandle(TweenManager& manager, TweenId id) : TweenControls(manager, id) {}
};

// A timeline of tweens, pauses and callbacks, played as one. Its contents are set before its first
// advance; a tween put into it must not have started and belongs to it from then on (an endless tween
// plays once there). Callbacks run when play passes their time going forward.
class SequenceHandle : public TweenControls<SequenceHandle> {
public:
    SequenceHandle() = default;

    // After everything so far.
    SequenceHandle& Append(const TweenRef& tween);
    // At the same time as the latest tween placed.
    SequenceHandle& Join(const TweenRef& tween);
    // At `seconds` from the start of the sequence.
    SequenceHandle& Insert(float seconds, const TweenRef& tween);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> callback);
    SequenceHandle& InsertCallback(float seconds, std::function<void()> callback);

private:
    friend class TweenManager;
    SequenceHandle(TweenManager& manager, TweenId id) : TweenControls(manager, id) {}
    TweenId ChildId(const TweenRef& tween) const;
};

extern template class TweenControls<TweenHandle>;
extern template class TweenControls<SequenceHandle>;

}  // namespace engine
