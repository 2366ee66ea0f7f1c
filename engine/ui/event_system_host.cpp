/*
 * Makes its event system current and hooks it into the app's frame while enabled, and undoes both
 * on disable.
 */
#include "engine/ui/event_system_host.h"

namespace engine {

void EventSystemHost::OnEnable() {
    current_.emplace(&system_);
    app_ = App::Current();
    if (app_) {
        hook_ = app_->AddHook(FrameStage::BeforeUpdate, [this] { system_.Process(); });
    }
}

void EventSystemHost::OnDisable() {
    // Null if no app was current on enable, when no hook was added.
    if (app_) {
        app_->RemoveHook(hook_);
        app_ = nullptr;
    }
    current_.reset();
}

}  // namespace engine
