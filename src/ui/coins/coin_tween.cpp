/*
 * Move stores a flight and resets the coin's look, Update advances the timer and places the coin
 * on the curve, and Land reports the arrival and starts the closing pop and fade. Timer and
 * duration together are the state: equal means idle, which also holds for a new coin because both
 * start at zero. The object goes inactive only after the closing tween, which lets a pool
 * recognise it as free.
 */
#include "src/ui/coins/coin_tween.h"

#include <utility>

#include "engine/math/float_math.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"

namespace {

constexpr float kPopSeconds = 0.3f;

// This getter and the setter below are passed as template arguments to the fade tween in Land,
// which needs them as plain functions.
float ImageAlpha(const engine::Image& image) {
    return image.color.a;
}

void SetImageAlpha(engine::Image& image, float alpha) {
    image.color.a = alpha;
}

}  // namespace

void CoinTween::Awake() {
    image = GetComponent<engine::Image>();
}

void CoinTween::Move(std::int32_t index, const engine::Vector3& startPos, const engine::Vector3& midPos,
                     engine::Transform* targetTrans, float accelerate, std::function<void()> onComplete,
                     float tweenDuration) {
    this->accelerate = accelerate;
    this->onComplete = std::move(onComplete);
    this->tweenDuration = tweenDuration;
    this->startPos = startPos;
    this->midPos = midPos;
    this->targetTrans = targetTrans;
    this->index = index;
    // Without a target the curve ends where it began, so the coin swings toward the control point
    // and returns.
    _endPos = targetTrans ? targetTrans->Position() : startPos;

    Object().SetActive(true);
    // A coin that has never been active has not been awake yet.
    if (!image) {
        image = GetComponent<engine::Image>();
    }
    if (engine::Image* coinImage = image.Get()) {
        // The previous landing left the image transparent and the scale at 2, so both are restored
        // before the coin is seen again.
        coinImage->color = engine::Color::White();
    }
    GetTransform().SetLocalScale({1, 1, 1});
    GetTransform().SetPosition(startPos);
    tweenTimer = 0;
}

void CoinTween::Update() {
    // Exact comparison works because the clamp below returns tweenDuration itself once the end is
    // reached.
    if (tweenTimer == tweenDuration) {
        return;
    }
    // Follows a moving target; once the target is destroyed, the last position read stays as the
    // end point.
    if (const engine::Transform* target = targetTrans.Get()) {
        _endPos = target->Position();
    }
    // Placed from the timer before this frame's step, so the first update shows the coin exactly
    // at its start.
    GetTransform().SetPosition(GetBezierPos(tweenTimer / tweenDuration, startPos, midPos, _endPos));
    // The default makes coins of one group arrive one after another: index 0 runs at 1.0 and index
    // 4 at 1.4, so a one-second flight takes about 0.71 seconds for the latter.
    const float speed = accelerate == kDefaultSpeed ? 1.0f + 0.1f * static_cast<float>(index) : accelerate;
    tweenTimer = engine::Clamp(tweenTimer + engine::Time::DeltaTime() * speed, 0.0f, tweenDuration);
    if (tweenTimer == tweenDuration) {
        Land();
    }
}

void CoinTween::Land() {
    if (onComplete) {
        // A copy: the handler may give this coin a new flight.
        const std::function<void()> handler = onComplete;
        handler();
    }
    // Holds a reference rather than a pointer, because the coin may be destroyed while the tween
    // is still running.
    auto deactivate = [coin = engine::Ref<engine::SceneObject>(Object())] {
        if (engine::SceneObject* alive = coin.Get()) {
            alive->SetActive(false);
        }
    };
    engine::TweenHandle pop = engine::tween::ScaleTo(GetTransform(), engine::Vector3{2, 2, 2}, kPopSeconds);
    // The fade and the pop last equally long. Deactivation hangs on the fade when there is an
    // image, otherwise on the pop, so it is scheduled once either way.
    if (engine::Image* coinImage = image.Get()) {
        engine::tween::PropertyTo<&ImageAlpha, &SetImageAlpha>(*coinImage, 0.0f, kPopSeconds)
            .OnComplete(std::move(deactivate));
    } else {
        pop.OnComplete(std::move(deactivate));
    }
}

engine::Vector3 CoinTween::GetBezierPos(float t, const engine::Vector3& start, const engine::Vector3& center,
                                        const engine::Vector3& end) {
    const float u = 1 - t;
    // The weights add up to 1 for every t: at 0.5 they are 0.25, 0.5 and 0.25, so the curve is
    // drawn toward the centre without passing through it.
    return start * (u * u) + center * (2 * t * u) + end * (t * t);
}
