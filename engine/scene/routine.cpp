/*
 * Runs coroutines for behaviours across frames. A co_await records in the promise what the
 * coroutine waits for and the frame in which it suspended; the two phase methods read this and
 * resume the entries that are due. A routine that ends or is stopped goes through Finish, which
 * marks its entry and frees the coroutine once it is not running. Marked entries stay in the list
 * until Compact removes them after a phase, so indices hold while routines start and stop each
 * other.
 */
#include "engine/scene/routine.h"

#include <algorithm>
#include <exception>

#include "engine/log/log.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

namespace engine {
namespace {

// Waits measured against a float clock reach their mark within this much.
constexpr double kTimeTolerance = 1e-5;

}  // namespace

// These overloads only record the wait; the returned suspend_always does the suspending. Because
// the promise declares await_transform, a routine can co_await only the types that have an
// overload here.
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::NextFrame;
    suspendedFrame = Time::FrameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    wait = Wait::EndOfFrame;
    suspendedFrame = Time::FrameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = Wait::GameTime;
    suspendedFrame = Time::FrameCount();
    // The deadline is fixed at the moment of suspension. With the clock at 2.0, waiting 0.5
    // seconds gives 2.5.
    resumeAt = static_cast<double>(Time::Now()) + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait = Wait::RealTime;
    suspendedFrame = Time::FrameCount();
    resumeAt = static_cast<double>(Time::Realtime()) + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = Wait::Until;
    suspendedFrame = Time::FrameCount();
    until = std::move(w.condition);
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        // Leaves the other routine empty, so that the coroutine has one owner and is destroyed
        // once.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

RoutineRunner::~RoutineRunner() {
    // Suspended coroutines are destroyed where they stand, without being resumed; their locals are
    // still destructed. Entries already freed by Finish have an empty handle.
    for (Entry& entry : entries_) {
        if (entry.handle) {
            entry.handle.destroy();
        }
    }
}

RoutineId RoutineRunner::Start(Behaviour& owner, Routine routine) {
    // Ids begin at 1, which leaves 0 free for Behaviour::StartRoutine to report failure.
    const RoutineId id = nextId_++;
    entries_.push_back(Entry{id, Ref<Behaviour>(owner), routine.Release()});
    // Counted before the first resume, because a routine without any wait finishes inside Resume
    // and is counted down there.
    ++owner.routineCount_;
    Resume(entries_.size() - 1);
    return id;
}

void RoutineRunner::Stop(RoutineId id) {
    for (Entry& entry : entries_) {
        if (entry.id == id) {
            Finish(entry);
            return;
        }
    }
}

void RoutineRunner::StopAll(const Behaviour& owner) {
    for (Entry& entry : entries_) {
        if (entry.owner.Get() == &owner) {
            Finish(entry);
        }
    }
}

// Takes an index, since a reference to the entry would dangle if the routine started another one
// and the vector moved.
void RoutineRunner::Resume(std::size_t index) {
    Routine::Handle handle = entries_[index].handle;
    if (!handle || entries_[index].finished) {
        return;
    }
    entries_[index].running = true;
    ++depth_;
    handle.resume();  // may start routines and so grow `entries_`
    --depth_;
    // Looked up again after the resume for the same reason. If the routine stopped itself
    // meanwhile, the entry is already marked finished and the Finish below now frees the
    // coroutine.
    Entry& entry = entries_[index];
    entry.running = false;
    if (handle.done() || entry.finished) {
        Finish(entry);
    }
}

// May run twice for one entry: a routine that stops itself is marked and counted down on the first
// call, then freed on the second, after it has suspended. The owner's count drops only once.
void RoutineRunner::Finish(Entry& entry) {
    if (!entry.finished) {
        entry.finished = true;
        if (Behaviour* owner = entry.owner.Get()) {
            --owner->routineCount_;
        }
    }
    if (entry.running || !entry.handle) {
        return;  // a routine stopped from inside itself is destroyed once it suspends
    }
    // An exception thrown in the routine was kept in the promise; it is rethrown here only to read
    // its message, and does not reach the code that resumed the routine.
    if (const std::exception_ptr failure = entry.handle.promise().failure) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        const Behaviour* owner = entry.owner.Get();
        LogError("Routine of " + (owner ? owner->Object().Path() : std::string("a destroyed object")) +
                 " failed: " + what);
    }
    entry.handle.destroy();
    entry.handle = {};
}

void RoutineRunner::ResumeUpdatePhase() {
    const int frame = Time::FrameCount();
    const double now = static_cast<double>(Time::Now());
    const double real = static_cast<double>(Time::Realtime());
    // The size is read again on each step, so routines started meanwhile are visited too, but
    // those that suspended in this frame are skipped by the frame check.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (entry.finished || entry.running) {
            continue;
        }
        // The owner is gone, so the routine ends without being resumed.
        if (!entry.owner) {
            Finish(entry);
            continue;
        }
        auto& promise = entry.handle.promise();
        // A routine suspended in frame 10 is first considered in frame 11, so even WaitSeconds
        // with 0 waits a frame.
        if (promise.suspendedFrame >= frame) {
            continue;  // suspended during this frame's phase: it waits at least until the next frame
        }
        using Wait = Routine::promise_type::Wait;
        bool due = false;
        switch (promise.wait) {
            case Wait::NextFrame:
                due = true;
                break;
            case Wait::GameTime:
                // With a deadline of 2.5, a clock at 2.499995 already counts as due and saves
                // waiting another frame for a rounding error.
                due = now + kTimeTolerance >= promise.resumeAt;
                break;
            case Wait::RealTime:
                due = real + kTimeTolerance >= promise.resumeAt;
                break;
            case Wait::Until:
                due = promise.until();
                break;
            case Wait::None:
            case Wait::EndOfFrame:
                break;
        }
        if (due) {
            Resume(i);
        }
    }
    Compact();
}

void RoutineRunner::ResumeEndOfFrame() {
    // Routines started during this phase lie beyond the count and wait for the next end of frame.
    // One that awaits EndOfFrame again is not resumed twice, as each index is visited once.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = entries_[i];
        if (entry.finished || entry.running) {
            continue;
        }
        if (!entry.owner) {
            Finish(entry);
            continue;
        }
        if (entry.handle.promise().wait == Routine::promise_type::Wait::EndOfFrame) {
            Resume(i);
        }
    }
    Compact();
}

std::size_t RoutineRunner::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.finished; }));
}

void RoutineRunner::Compact() {
    // Erasing shifts the entries, and a Resume still in progress would come back to the wrong
    // index.
    if (depth_ == 0) {
        std::erase_if(entries_, [](const Entry& e) { return e.finished && !e.running; });
    }
}

}  // namespace engine
