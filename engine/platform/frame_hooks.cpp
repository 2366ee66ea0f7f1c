/*
 * Keeps one list of callbacks per frame stage and calls a stage's list in the order of adding.
 * Remove only empties an entry and Run skips it; Sweep does the erasing, which shifts later
 * entries and so must not happen while Run is walking a list.
 */
#include "engine/platform/frame_hooks.h"

#include <utility>

namespace engine {

FrameHooks::Id FrameHooks::Add(FrameStage stage, std::function<void()> hook) {
    // Ids are shared by all stages, so Remove needs no stage.
    hooks_[static_cast<std::size_t>(stage)].push_back({nextId_, std::move(hook)});
    return nextId_++;
}

void FrameHooks::Remove(Id id) {
    // Emptied now, erased after the frame: a hook may remove hooks while its stage runs.
    for (auto& stage : hooks_) {
        for (Hook& hook : stage) {
            if (hook.id == id) {
                hook.run = nullptr;
                removed_ = true;
            }
        }
    }
}

void FrameHooks::Run(FrameStage stage) {
    auto& hooks = hooks_[static_cast<std::size_t>(stage)];
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        if (hooks[i].run) {
            hooks[i].run();
        }
    }
}

void FrameHooks::Sweep() {
    if (!removed_) {
        return;
    }
    for (auto& hooks : hooks_) {
        std::erase_if(hooks, [](const Hook& h) { return !h.run; });
    }
    removed_ = false;
}

}  // namespace engine
