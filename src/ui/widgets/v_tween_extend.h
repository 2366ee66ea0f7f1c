#pragma once

#include <concepts>
#include <functional>
#include <string_view>
#include <utility>

#include "engine/scene/component.h"
#include "src/ui/widgets/tween_event_handler.h"

// Field tweens by name, started from the component whose field moves.
class VTweenExtend {
public:
    VTweenExtend() = delete;

    // The handler on the owner's object, added when it has none.
    static TweenEventHandler& GetTweenEventHandler(engine::Component& owner);

    // Starts the handler's animation of `owner`'s float field `field`; returns `owner` for chaining.
    template <std::derived_from<engine::Component> T>
    static T& Tween(T& owner, std::string_view field, float target, float duration,
                    std::function<void()> onComplete = {}) {
        GetTweenEventHandler(owner).tween(owner, field, target, duration, std::move(onComplete));
        return owner;
    }
};
