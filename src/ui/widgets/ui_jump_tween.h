#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/ui/rect_transform.h"

// Makes an interface element hop twice, with squash and stretch, every `loopbase` seconds after a first
// wait of `delayTime`.
class UIJumpTween : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> rect;
    // Seconds until the next hop sequence.
    float timer = 2.0f;
    float delayTime = 2.0f;
    float loopbase = 3.0f;
    // Scale at the top of a hop.
    float scaleX = 0.8f;
    float scaleY = 1.15f;
    // Hop height in anchored-position units.
    float hight = 80.0f;
    // While false the countdown stands still.
    bool active = true;

protected:
    void Awake() override;
    void Start() override { timer = delayTime; }
    void Update() override;

private:
    // Up, down, up, down; each step begins when the previous step's move ends.
    void Tween();
    void Hop(int step);
};
