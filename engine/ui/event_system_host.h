#pragma once

#include <optional>

#include "engine/platform/frame_hooks.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/event_system.h"

namespace engine {

// The scene's event system as a component: while enabled it is the current event system and turns the
// pointer into clicks once per frame, after input and the pending starts and before the per-frame
// callbacks.
class EventSystemHost final : public Behaviour {
public:
    EventSystem& System() { return system_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    EventSystem system_;
    std::optional<EventSystem::Scope> current_;
    FrameHooks* hooks_ = nullptr;
    FrameHooks::Id hook_ = 0;
};

}  // namespace engine
