#pragma once

#include <functional>
#include <utility>

#include "engine/math/vector2.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/ui/rect_transform.h"
#include "src/ui/hole_mask/circle_image.h"

// A full-screen iris: the ring on the child "HoleMask" thickens until its hole closes, or thins until
// the hole uncovers the screen. A scale is a share of the full thickness: 1 covers the screen, 0 leaves
// it open. The latest one created is the one reachable through `Instance()`.
class HoleMaskPanel : public engine::Behaviour {
public:
    static HoleMaskPanel* Instance() { return instance_.Get(); }

    // Sets the ring to `fromScale` first, then tweens as DoScaleTo.
    HoleMaskPanel& DoScaleFromTo(engine::Vector2 anchorPos, float fromScale, float toScale, float duration);
    // Centres the hole at `anchorPos` and moves the ring's thickness from where it stands to `toScale`
    // over `duration` seconds (which must be positive). A new call restarts from the current thickness.
    // The ring is sized to the screen first: its outer edge just beyond the corner farthest from the hole.
    HoleMaskPanel& DoScaleTo(engine::Vector2 anchorPos, float toScale, float duration);
    // Run when a tween ends; kept until replaced.
    void OnComplete(std::function<void()> action) { _onComplete = std::move(action); }

protected:
    void Awake() override;
    void Update() override;

private:
    static inline engine::Ref<HoleMaskPanel> instance_;

    void FitRingToScreen(CircleImage& ring);

    engine::Ref<engine::RectTransform> _holeMaskRect;
    engine::Ref<CircleImage> _circleImage;
    // The thickness at which the hole closes: half the ring's width (set when the ring is sized).
    float _fullThickness = 0;
    std::function<void()> _onComplete;
    bool _isInScaleTween = false;
    float _targetThickness = 0;
    float _duration = 0;
    float _speed = 0;
};
