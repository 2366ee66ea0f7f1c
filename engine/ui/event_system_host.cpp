/*
 * Ties the owned event system's scope and frame hook to the component's enabled state.
 */
#include "engine/ui/event_system_host.h"

namespace engine {

void EventSystemHost::OnEnable() {
    current_.emplace(&system_);
    // Kept so that OnDisable removes the hook from the same FrameHooks.
    hooks_ = FrameHooks::Current();
    if (hooks_) {
        hook_ = hooks_->Add(FrameStage::BeforeUpdate, [this] { system_.Process(); });
    }
}

void EventSystemHost::OnDisable() {
    if (hooks_) {
        hooks_->Remove(hook_);
        hooks_ = nullptr;
    }
    current_.reset();
}

}  // namespace engine
