#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/behaviour.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/templates/component_registry.h"

// Animates one float field of a component, found by name in the component registry's field table, by
// a fixed step per frame. The animation only climbs: it ends on the first frame that finds the value
// above the target, so a target at or below the starting value completes on the first frame with the
// field untouched. One animation per object; a new one replaces the running one.
class TweenEventHandler : public engine::Behaviour {
public:
    engine::Ref<engine::Component> owner;
    // The current value of the field.
    float original = 0.0f;
    float target = 0.0f;
    std::string field;
    // Added every frame.
    float rate = 0.0f;
    bool start = false;
    std::function<void()> onComplete;
    // The registered type of the owner, through which `field` is read and written.
    const engine::ComponentType* t = nullptr;
    // Seconds that animations have run, over the handler's whole life.
    float time = 0.0f;

    // Starts moving `owner`'s float field `field` towards `target` over about `duration` seconds at the
    // frame rate of the moment. An unregistered owner type, an unknown field or a field that does not
    // hold a float is logged as an error and changes nothing; the result is then false.
    bool tween(engine::Component& owner, std::string_view field, float target, float duration,
               std::function<void()> onComplete = {});

protected:
    void Update() override;

private:
    void Write(float value);
};
