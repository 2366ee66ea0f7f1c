#pragma once

#include "engine/scene/component.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

// The interface tweens that the transform tweens do not cover: one axis of a UI rectangle's anchored
// position, and a graphic's opacity.
class UiTween {
public:
    UiTween() = delete;

    static engine::TweenHandle AnchoredYTo(engine::RectTransform& rect, float y, float duration);
    static engine::TweenHandle FadeTo(engine::Graphic& graphic, float alpha, float duration);

    // The component's UI rectangle; null when its object is laid out by a plain transform.
    static engine::RectTransform* RectOf(const engine::Component& component);
};
