// The per-frame pass, and moving tweens and sequences to a point of play: loops, exact end values, handlers
// and the children of sequences. Going backwards (rewinds, the return half of a yoyo) is always silent.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/log/log.h"
#include "engine/tween/tween_manager.h"

namespace engine {
namespace {

constexpr double kEndless = std::numeric_limits<double>::infinity();

// A tween of no length ends in its first advance, however it loops.
template <class Record>
double FullLength(const Record& record) {
    if (record.duration <= 0) {
        return 0;
    }
    return record.loops < 0 ? kEndless : record.duration * record.loops;
}

// The pass a point of play falls in; the end of the last pass belongs to that pass.
template <class Record>
std::int64_t LoopOf(const Record& record, double position) {
    if (record.duration <= 0) {
        return 0;
    }
    // Points of play are never negative: truncation is the floor, without a call into the maths library.
    const auto loop = static_cast<std::int64_t>(position / record.duration);
    return record.loops < 0 ? loop : std::min<std::int64_t>(loop, record.loops - 1);
}

template <class Record>
double LocalOf(const Record& record, double position, std::int64_t loop) {
    return std::clamp(position - static_cast<double>(loop) * record.duration, 0.0, record.duration);
}

}  // namespace

void TweenManager::Advance(float deltaTime, float unscaledDeltaTime) {
    if (advancing_) {
        LogError("Tweens cannot be advanced from inside a tween handler");
        return;
    }
    advancing_ = true;
    // Tweens made by handlers during this pass wait for the next one.
    const std::size_t count = records_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Record& record = records_[i];
        if (record.dead || record.paused || record.parent != kNoParent) {
            continue;
        }
        if (!record.sequence && !record.target) {
            Drop(i);
            continue;
        }
        record.elapsed += record.unscaled ? unscaledDeltaTime : deltaTime;
        if (record.elapsed >= record.delay) {
            const double position = record.elapsed - record.delay;
            if (!record.started || !RenderWithinPass(record, position)) {
                GoTo(i, position, false);
            }
        }
    }
    advancing_ = false;
    Compact();
}

// Most advances: a started tween without handlers moving on within one pass. One blend is all there
// is, so the per-frame pass does it in place.
bool TweenManager::RenderWithinPass(Record& record, double position) {
    const double previous = record.position;
    if (record.sequence || record.extras || !(position > previous) || !(position < FullLength(record))) {
        return false;
    }
    const double duration = record.duration;
    // Most tweens play once: in the first pass there is nothing to divide.
    const std::int64_t loop = position < duration ? 0 : LoopOf(record, position);
    const double passStart = static_cast<double>(loop) * duration;
    const double local = position - passStart;
    if (previous < passStart || !(local < duration)) {
        return false;
    }
    record.position = position;
    ++record.moves;
    const auto fraction = static_cast<float>(local / duration);
    const bool forward = record.loopType == LoopType::Restart || loop % 2 == 0;
    record.ops->blend(*record.target.Get(), record.start, record.end,
                      EaseValue(record.ease, forward ? fraction : 1.0f - fraction));
    return true;
}

bool TweenManager::GoTo(std::size_t index, double position, bool silent) {
    Record* record = &records_[index];
    if (!record->sequence && !record->target) {
        Drop(index);
        return false;
    }
    const bool first = !record->started;
    if (first) {
        record->started = true;
        if (!record->sequence) {
            record->start = record->ops->read(*record->target.Get());
            if (record->relative) {
                record->end = record->ops->offset(record->start, record->end);
            }
        }
    }
    const double full = FullLength(*record);
    position = std::clamp(position, 0.0, full);
    if (RenderWithinPass(*record, position)) {
        return true;
    }
    const double previous = record->position;
    if (!first && position == previous) {
        return true;
    }
    record->position = position;
    const std::uint32_t move = ++record->moves;

    if (position < previous) {
        const std::int64_t loop = LoopOf(*record, position);
        return Render(index, loop, LocalOf(*record, position, loop), true);
    }

    // A handler that restarted or completed this tween has put it somewhere else; that stands.
    const auto moved = [&] { return records_[index].dead || records_[index].moves != move; };
    const auto fire = [&](std::function<void()> Extras::*handler) {
        if (!silent) {
            Fire(index, handler);
        }
        return !moved();
    };
    const std::int64_t last = LoopOf(*record, position);
    for (std::int64_t loop = LoopOf(*record, previous); loop < last; ++loop) {
        if (!Render(index, loop, records_[index].duration, silent) || moved() ||
            !fire(&Extras::onStepComplete)) {
            return !records_[index].dead;
        }
        const Record& passed = records_[index];
        if (passed.sequence && passed.loopType == LoopType::Restart && !StepChildren(index, 0, true)) {
            return false;
        }
    }
    if (!Render(index, last, LocalOf(records_[index], position, last), silent) || moved() || silent ||
        !fire(&Extras::onUpdate)) {
        return !records_[index].dead;
    }
    if (position < full) {
        return true;
    }
    if (!fire(&Extras::onStepComplete)) {
        return !records_[index].dead;
    }
    return Finish(index);
}

bool TweenManager::Render(std::size_t index, std::int64_t loop, double local, bool silent) {
    Record& record = records_[index];
    const bool forward = record.loopType == LoopType::Restart || loop % 2 == 0;
    if (record.sequence) {
        return StepChildren(index, forward ? local : record.duration - local, silent);
    }
    Trackable* target = record.target.Get();
    if (!target) {
        Drop(index);
        return false;
    }
    const bool ended = local >= record.duration;
    const auto fraction = ended ? 1.0f : static_cast<float>(local / record.duration);
    if (record.extras && record.extras->drive) {
        const float played = forward ? fraction : 1.0f - fraction;
        record.extras->drive(*target, ended ? played : EaseValue(record.ease, played));
        return true;
    }
    if (ended) {
        record.ops->write(*target, forward ? record.end : record.start);
        return true;
    }
    record.ops->blend(*target, record.start, record.end,
                      EaseValue(record.ease, forward ? fraction : 1.0f - fraction));
    return true;
}

bool TweenManager::StepChildren(std::size_t index, double to, bool silent) {
    // The entries cannot change once the sequence has started, and the record's extras stay put while
    // handlers add records, so the list is walked in place; the sequence itself is looked up anew.
    const std::vector<Entry>& entries = records_[index].extras->entries;
    const double from = records_[index].extras->cursor;
    const bool atOrigin = records_[index].extras->atOrigin;
    // Stops the walk when a handler ended the sequence or moved it (restarted, completed) itself.
    const std::uint32_t move = records_[index].moves;
    const auto interrupted = [&] { return records_[index].dead || records_[index].moves != move; };
    if (to >= from) {
        for (const Entry& entry : entries) {
            if (entry.callback) {
                if (!silent && (atOrigin ? entry.at >= from : entry.at > from) && entry.at <= to) {
                    entry.callback();
                    if (interrupted()) {
                        return !records_[index].dead;
                    }
                }
                continue;
            }
            const Record* child = Find(entry.child);
            const double begin = child ? entry.at + child->delay : 0;
            if (!child || to < begin) {
                continue;
            }
            const double local = to >= entry.at + entry.span ? FullLength(*child) : to - begin;
            if (child->started && local == child->position) {
                continue;
            }
            GoTo(IndexOf(*child), local, silent);
            if (interrupted()) {
                return !records_[index].dead;
            }
        }
        // Silent moves skip what they pass, but a standstill at the origin leaves its callbacks due.
        records_[index].extras->atOrigin = atOrigin && silent && to == from;
    } else {
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
            const Record* child = entry->callback ? nullptr : Find(entry->child);
            if (!child || !child->started) {
                continue;
            }
            const double local = to >= entry->at + entry->span
                                     ? FullLength(*child)
                                     : std::max(0.0, to - (entry->at + child->delay));
            if (local != child->position) {
                GoTo(IndexOf(*child), local, true);
            }
        }
        records_[index].extras->atOrigin = to <= 0;
    }
    records_[index].extras->cursor = to;
    return true;
}

bool TweenManager::Fire(std::size_t index, std::function<void()> Extras::*handler) {
    Extras* extras = records_[index].extras.get();
    if (!extras || !(extras->*handler)) {
        return !records_[index].dead;
    }
    // Held aside while it runs, so that it may replace itself; put back unless it did.
    std::function<void()> running = std::exchange(extras->*handler, nullptr);
    running();
    if (!(extras->*handler)) {
        extras->*handler = std::move(running);
    }
    return !records_[index].dead;
}

// A top-level tween is gone before its completion handler runs, so the handler sees it inactive and
// may start a new tween on the same property; a nested one stays with its sequence.
bool TweenManager::Finish(std::size_t index) {
    Record& record = records_[index];
    if (record.parent != kNoParent) {
        return Fire(index, &Extras::onComplete);
    }
    std::function<void()> handler = record.extras ? std::move(record.extras->onComplete) : nullptr;
    Drop(index);
    if (handler) {
        handler();
    }
    return false;
}

void TweenManager::Complete(std::size_t index) {
    Record& record = records_[index];
    if (record.dead) {
        return;
    }
    const double end =
        record.loops < 0 ? (LoopOf(record, record.position) + 1) * record.duration : FullLength(record);
    if (!GoTo(index, end, true)) {
        return;
    }
    std::function<void()> handler =
        records_[index].extras ? std::move(records_[index].extras->onComplete) : nullptr;
    Drop(index);
    if (handler) {
        handler();
    }
}

void TweenManager::Restart(std::size_t index) {
    Record& record = records_[index];
    if (record.parent != kNoParent) {
        return;
    }
    record.paused = false;
    record.elapsed = 0;
    if (record.started) {
        GoTo(index, 0, true);
    }
}

}  // namespace engine
