/*
 * Animates the thickness of a ring image to open or close a round hole. Awake finds the ring and
 * measures its full thickness, the DoScale calls set a target and a constant speed, and Update
 * applies that speed each frame until the duration runs out.
 */
#include "src/ui/hole_mask/hole_mask_panel.h"

#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

void HoleMaskPanel::Awake() {
    engine::Transform* ring = GetTransform().Find("HoleMask");
    _holeMaskRect = dynamic_cast<engine::RectTransform*>(ring);
    _circleImage = ring ? ring->Object().GetComponent<CircleImage>() : nullptr;
    // A ring 400 units wide closes at thickness 200.
    _fullThickness = _holeMaskRect ? _holeMaskRect->SizeDelta().x * 0.5f : 0;
    instance_ = this;
}

HoleMaskPanel& HoleMaskPanel::DoScaleFromTo(engine::Vector2 anchorPos, float fromScale, float toScale,
                                            float duration) {
    if (CircleImage* ring = _circleImage.Get()) {
        // Set before DoScaleTo, which works out its speed from the thickness it finds.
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
    _targetThickness = _fullThickness * toScale;
    _isInScaleTween = true;
    // Signed: going from thickness 200 to 0 in 0.5 seconds gives -400 units a second.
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
        // The last frame seldom ends exactly on time, so the target is set outright.
        ring->thickness = _targetThickness;
        // Cleared before the handler runs, so that a tween started by the handler stays on.
        _isInScaleTween = false;
        // A copy: the handler may replace itself.
        if (const std::function<void()> handler = _onComplete) {
            handler();
        }
    }
    ring->UpdateInfo();
}
