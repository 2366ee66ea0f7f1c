/*
 * Binds component types and their fields to the names by which the registry finds them.
 * TweenEventHandler looks fields up by these same names at run time, so renaming a string breaks
 * callers that pass the old one. Members left out here are set by the components' own code.
 */
#include "src/ui/widgets/register_widgets_components.h"

#include "engine/templates/component_registry.h"
#include "src/ui/widgets/bezier.h"
#include "src/ui/widgets/safe_area_top.h"
#include "src/ui/widgets/shake_button.h"
#include "src/ui/widgets/tween_event_handler.h"
#include "src/ui/widgets/ui_jump_tween.h"

void RegisterWidgetsComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    // Awake overwrites rect, and Start overwrites timer with delayTime, so the first wait is tuned
    // through delayTime.
    registry.Register<UIJumpTween>("UIJumpTween")
        .Field("rect", &UIJumpTween::rect)
        .Field("timer", &UIJumpTween::timer)
        .Field("delayTime", &UIJumpTween::delayTime)
        .Field("loopbase", &UIJumpTween::loopbase)
        .Field("scaleX", &UIJumpTween::scaleX)
        .Field("scaleY", &UIJumpTween::scaleY)
        .Field("hight", &UIJumpTween::hight)
        .Field("active", &UIJumpTween::active);
    registry.Register<SafeAreaTop>("SafeAreaTop");
    registry.Register<ShakeButton>("ShakeButton")
        .Field("rotAng", &ShakeButton::rotAng)
        .Field("rotDur", &ShakeButton::rotDur)
        .Field("scaleTo", &ShakeButton::scaleTo)
        .Field("isEnableAutoShake", &ShakeButton::isEnableAutoShake);
    // A timer from 0 to 1 makes the object fly without a press.
    registry.Register<Bezier>("Bezier")
        .Field("trans", &Bezier::trans)
        .Field("p0", &Bezier::p0)
        .Field("p1", &Bezier::p1)
        .Field("p2", &Bezier::p2)
        .Field("timer", &Bezier::timer)
        .Field("ztime", &Bezier::ztime);
    // The members owner, onComplete and t are left out because tween() sets them; if start is true
    // without an owner, the first Update clears it.
    registry.Register<TweenEventHandler>("TweenEventHandler")
        .Field("original", &TweenEventHandler::original)
        .Field("target", &TweenEventHandler::target)
        .Field("field", &TweenEventHandler::field)
        .Field("rate", &TweenEventHandler::rate)
        .Field("start", &TweenEventHandler::start)
        .Field("time", &TweenEventHandler::time);
}
