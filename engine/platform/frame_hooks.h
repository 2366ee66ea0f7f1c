#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

// Points of the frame where engine systems (physics, interface events, tweens, camera follow,
// rendering) hook in. The frame runs them in this order, interleaved with the scene's own calls:
//   clocks; input; AfterInput;
//   per fixed step: FixedUpdate, physics step and its contact events, PhysicsStep;
//   Starts; BeforeUpdate; Update; routines; tweens; AfterRoutines;
//   LateUpdate; AfterLateUpdate; Render; end-of-frame routines; destruction.
enum class FrameStage {
    AfterInput,
    PhysicsStep,
    BeforeUpdate,
    AfterRoutines,
    AfterLateUpdate,
    Render,
    Count
};

// The functions the frame calls at each of its stages, in the order they were added. The app owns them
// and runs each stage; systems below the app add theirs through `FrameHooks::Current()`.
class FrameHooks {
public:
    using Id = int;

    static FrameHooks* Current() { return current_; }
    static void SetCurrent(FrameHooks* hooks) { current_ = hooks; }

    Id Add(FrameStage stage, std::function<void()> hook);
    // A hook may remove hooks while its stage runs: a removed one is not called again, and is erased by
    // the next `Sweep`.
    void Remove(Id id);
    void Run(FrameStage stage);
    void Sweep();

private:
    struct Hook {
        Id id;
        std::function<void()> run;
    };

    static inline FrameHooks* current_ = nullptr;

    std::array<std::vector<Hook>, static_cast<std::size_t>(FrameStage::Count)> hooks_;
    Id nextId_ = 1;
    bool removed_ = false;
};

}  // namespace engine
