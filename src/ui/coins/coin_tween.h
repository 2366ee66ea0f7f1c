#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/vector3.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"

// A flying coin: follows a quadratic Bezier curve from its start to a (possibly moving) target, on its
// own clock, then pops and fades and goes inactive, ready for the next flight. Idle while its timer
// stands at the flight's length.
class CoinTween : public engine::Behaviour {
public:
    // Seconds of flight, scaled by the speed factor; kept within 0 to tweenDuration.
    float tweenTimer = 0;
    float tweenDuration = 0;
    engine::Vector3 startPos;
    // The curve's control point.
    engine::Vector3 midPos;
    // The curve ends at this transform's position of the current frame.
    engine::Ref<engine::Transform> targetTrans;
    std::int32_t index = 0;
    engine::Ref<engine::Image> image;
    // Run when the coin lands.
    std::function<void()> onComplete;
    // Speed factor; kDefaultSpeed derives it from the index (1 + 0.1 × index).
    float accelerate = 0;

    static constexpr float kDefaultSpeed = -1;

    // Starts a flight at once, from `startPos` in world space. `tweenDuration` must be positive.
    void Move(std::int32_t index, const engine::Vector3& startPos, const engine::Vector3& midPos,
              engine::Transform* targetTrans, float accelerate, std::function<void()> onComplete = {},
              float tweenDuration = 1);

    // The quadratic Bezier point at `t` from `start` through `center` to `end`.
    static engine::Vector3 GetBezierPos(float t, const engine::Vector3& start, const engine::Vector3& center,
                                        const engine::Vector3& end);

protected:
    void Awake() override;
    void Update() override;

private:
    void Land();

    // The target's latest position, so a coin whose target is destroyed still lands.
    engine::Vector3 _endPos;
};
