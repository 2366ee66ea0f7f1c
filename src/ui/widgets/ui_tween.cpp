/*
 * Builds tweens for single values by handing a getter and setter pair to the generic property
 * tween. The pairs are free functions because PropertyTo takes their addresses as template
 * arguments. Each setter changes one component of the value and leaves the others as they are.
 */
#include "src/ui/widgets/ui_tween.h"

#include "engine/math/vector2.h"
#include "engine/tween/tween.h"

namespace {

float AnchoredY(const engine::RectTransform& rect) {
    return rect.AnchoredPosition().y;
}

void SetAnchoredY(engine::RectTransform& rect, float y) {
    // The position is read afresh at each write, so a change that other code makes to x during the
    // tween is kept.
    engine::Vector2 position = rect.AnchoredPosition();
    position.y = y;
    rect.SetAnchoredPosition(position);
}

float Alpha(const engine::Graphic& graphic) {
    return graphic.color.a;
}

void SetAlpha(engine::Graphic& graphic, float alpha) {
    graphic.color.a = alpha;
}

}  // namespace

engine::TweenHandle UiTween::AnchoredYTo(engine::RectTransform& rect, float y, float duration) {
    return engine::tween::PropertyTo<&AnchoredY, &SetAnchoredY>(rect, y, duration);
}

engine::TweenHandle UiTween::FadeTo(engine::Graphic& graphic, float alpha, float duration) {
    return engine::tween::PropertyTo<&Alpha, &SetAlpha>(graphic, alpha, duration);
}

engine::RectTransform* UiTween::RectOf(const engine::Component& component) {
    return dynamic_cast<engine::RectTransform*>(&component.GetTransform());
}
