#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/common/coroutine.h"
#include "engine/scene/ref.h"

namespace engine {

class Behaviour;

using RoutineId = std::uint64_t;

// What a suspended routine waits for.
struct NextFrame {};
struct EndOfFrame {};
struct WaitSeconds {  // game time, scaled
    float seconds;
};
struct WaitRealSeconds {  // real time, unaffected by the time scale
    float seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};

// A routine is a coroutine that a behaviour runs across frames:
//
//     Routine Blink() {
//         co_await WaitSeconds{0.5f};
//         co_await NextFrame{};
//     }
//     StartRoutine(Blink());
class Routine {
public:
    struct promise_type {
        enum class Wait { None, NextFrame, EndOfFrame, GameTime, RealTime, Until };

        Wait wait = Wait::None;
        int suspendedFrame = 0;
        double resumeAt = 0;
        std::function<bool()> until;
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(EndOfFrame);
        std::suspend_always await_transform(WaitSeconds wait);
        std::suspend_always await_transform(WaitRealSeconds wait);
        std::suspend_always await_transform(WaitUntil wait);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

private:
    friend class RoutineRunner;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle Release() { return std::exchange(handle_, {}); }

    Handle handle_;
};

// Holds the routines of one scene and resumes them at their points of the frame.
class RoutineRunner {
public:
    RoutineRunner() = default;
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    RoutineId Start(Behaviour& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Behaviour& owner);

    // Resumes routines waiting for a later frame, for time, or for a condition (after the updates).
    void ResumeUpdatePhase();
    // Resumes routines waiting for the end of the frame.
    void ResumeEndOfFrame();

    std::size_t Count() const;

private:
    struct Entry {
        RoutineId id;
        Ref<Behaviour> owner;
        Routine::Handle handle;
        bool running = false;
        bool finished = false;
    };

    // Resumes one entry; returns false once it has finished (or failed, or was stopped).
    void Resume(std::size_t index);
    void Finish(Entry& entry);
    void Compact();

    std::vector<Entry> entries_;
    RoutineId nextId_ = 1;
    int depth_ = 0;  // nesting of resumes; compaction waits until the outermost returns
};

}  // namespace engine
