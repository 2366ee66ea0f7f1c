/*
 * Runs the iris transition by changing the thickness of a ring over time. A call to DoScaleTo
 * places and sizes the ring and derives a speed; Update then applies that speed each frame until
 * the time is used up, sets the exact target and runs the completion handler.
 */
#include "src/ui/hole_mask/hole_mask_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/math/float_math.h"
#include "engine/math/rect.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

void HoleMaskPanel::Awake() {
    engine::Transform* ring = GetTransform().Find("HoleMask");
    _holeMaskRect = dynamic_cast<engine::RectTransform*>(ring);
    _circleImage = ring ? ring->Object().GetComponent<CircleImage>() : nullptr;
    _fullThickness = _holeMaskRect ? _holeMaskRect->SizeDelta().x * 0.5f : 0;
    instance_ = this;
}

HoleMaskPanel& HoleMaskPanel::DoScaleFromTo(engine::Vector2 anchorPos, float fromScale, float toScale,
                                            float duration) {
    // Uses the full thickness from before the resize; FitRingToScreen then carries the share over
    // to the new size.
    if (CircleImage* ring = _circleImage.Get()) {
        ring->thickness = _fullThickness * fromScale;
        ring->UpdateInfo();
    }
    return DoScaleTo(anchorPos, toScale, duration);
}

HoleMaskPanel& HoleMaskPanel::DoScaleTo(engine::Vector2 anchorPos, float toScale, float duration) {
    CircleImage* ring = _circleImage.Get();
    if (!ring || !_holeMaskRect) {
        return *this;
    }
    _duration = duration;
    _holeMaskRect->SetAnchoredPosition(anchorPos);
    // Order matters: fitting reads the position set above and changes both the full thickness and
    // the ring's current one, from which the target and speed below are computed.
    FitRingToScreen(*ring);
    _targetThickness = _fullThickness * toScale;
    _isInScaleTween = true;
    // Thickness units a second, negative when the hole opens: from 1000 to 0 in 0.5 seconds gives
    // -2000.
    _speed = (_targetThickness - ring->thickness) / duration;
    return *this;
}

void HoleMaskPanel::Update() {
    CircleImage* ring = _circleImage.Get();
    if (!ring || !_isInScaleTween || _duration <= 0) {
        return;
    }
    const float deltaTime = engine::Time::DeltaTime();
    ring->thickness += _speed * deltaTime;
    _duration -= deltaTime;
    if (_duration <= 0) {
        // Removes the last frame's overshoot: at -2000 a second with 20 left, a 0.016 second frame
        // would end at -12.
        ring->thickness = _targetThickness;
        // Cleared before the handler runs, so a tween started from within it stays active.
        _isInScaleTween = false;
        // A copy: the handler may replace itself.
        if (const std::function<void()> handler = _onComplete) {
            handler();
        }
    }
    ring->UpdateInfo();
}

// A ring much larger than the screen would spend most of a transition out of sight: its edge is kept just
// beyond the screen corner farthest from the hole (the ring's sides are straight between its points, so a
// little further), and its thickness keeps its share of closing.
void HoleMaskPanel::FitRingToScreen(CircleImage& ring) {
    const auto* screen = dynamic_cast<const engine::RectTransform*>(&GetTransform());
    if (!screen) {
        return;
    }
    constexpr float kMarginBeyondCorner = 2.0f;
    const engine::Rect area = screen->GetRect();
    const engine::Vector3 centre = _holeMaskRect->LocalPosition();
    float farthest = 0;
    for (const engine::Vector2 corner :
         {area.Position(), engine::Vector2{area.XMax(), area.YMin()},
          engine::Vector2{area.XMin(), area.YMax()}, engine::Vector2{area.XMax(), area.YMax()}}) {
        farthest = std::max(farthest, engine::Vector2::Distance(corner, {centre.x, centre.y}));
    }
    // Fewer than 3 segments would make the cosine below zero or negative.
    const int segments = std::max(ring.segements, 3);
    // With 30 segments and a corner 1000 away, 1000 / cos(6°) is about 1005.5, so the radius
    // becomes about 1007.5.
    const float radius =
        farthest / std::cos(engine::kPi / static_cast<float>(segments)) + kMarginBeyondCorner;
    // Taken before the full thickness is overwritten: 250 of 500 is a share of 0.5, which at
    // radius 1000 becomes 500.
    const float share = _fullThickness > 0 ? ring.thickness / _fullThickness : 0;
    _holeMaskRect->SetSizeDelta({2 * radius, 2 * radius});
    _fullThickness = radius;
    ring.thickness = share * radius;
    ring.UpdateInfo();
}
