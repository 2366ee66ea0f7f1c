#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "engine/templates/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "src/ui/coins/coin_panel.h"
#include "src/ui/coins/coin_tween.h"
#include "src/ui/coins/coin_tween_panel_property.h"

namespace VellFramework {

// A layer that flies coins from a start point along curved paths to a target (by default the money
// counter's coin icon) and reports each coin's share of an amount as it lands. It never changes the
// money itself: callers say what a landed share does. Coins are kept and reused once idle.
class CoinTweenPanel : public CoinTweenPanelProperty {
public:
    using ReceiveHandler = std::function<void(std::int32_t)>;
    using CompleteHandler = std::function<void()>;

    std::shared_ptr<engine::Template> coinTweenTemplate;
    // New coins are made under it.
    engine::Ref<engine::Transform> tweenParentTrans;
    // Every coin this panel has: found in its template or made since.
    std::vector<engine::Ref<CoinTween>> coinTweens;
    // Turns an anchored position into a world position.
    engine::Ref<engine::RectTransform> tempRect;
    // Of the nearest canvas above the panel; decides the scale of the curves' bends.
    engine::RenderMode canvasRenderMode = engine::RenderMode::ScreenSpaceOverlay;
    engine::Ref<engine::Transform> bezierControlPoint;
    // The receive handler of the latest flight call.
    ReceiveHandler onReceivedCoin;
    engine::Ref<CoinPanel> coinPanel;

    // Five coins from `anchorPos` (an anchored position within the panel) to `targetTrans` (null: the
    // counter's coin icon), bent by the curve family `type` (1 to 5; others fly over the control point
    // itself). Coin i flies at speed 1 + 0.1 × i and reports `coinAmount` / 5, coin 0 also the remainder;
    // coin 0 lands last, and `onComplete` runs right after its report. `duration` must be positive.
    void ShowCoins(engine::Vector2 anchorPos, engine::Transform* targetTrans, std::int32_t coinAmount,
                   std::int32_t type, ReceiveHandler _onReceivedCoin = {}, CompleteHandler onComplete = {},
                   float duration = 1);
    // The same from a world position.
    void ShowCoins(const engine::Vector3& startPos, engine::Transform* targetTrans, std::int32_t coinAmount,
                   std::int32_t type, ReceiveHandler _onReceivedCoin = {}, CompleteHandler onComplete = {},
                   float duration = 1);
    // One coin at speed `acce` (CoinTween::kDefaultSpeed: 1). On landing it reports `coinAmount` to the
    // receive handler of the latest flight call, which may be a later call's. Null when it cannot fly.
    CoinTween* ShowSingleCoin(engine::Vector2 anchorPos, engine::Transform* targetTrans,
                              std::int32_t coinAmount, std::int32_t type, float acce,
                              ReceiveHandler _onReceivedCoin = {}, CompleteHandler onComplete = {},
                              float duration = 1);
    CoinTween* ShowSingleCoin(const engine::Vector3& startPos, engine::Transform* targetTrans,
                              std::int32_t coinAmount, std::int32_t type, float acce,
                              ReceiveHandler _onReceivedCoin = {}, CompleteHandler onComplete = {},
                              float duration = 1);

protected:
    // Finds the children and coins and loads the coin template; takes the place of the base's button
    // registration.
    void Awake() override;
    void Start() override;

private:
    // The counter panel, if the panel manager has made it.
    void FindCounter();
    void IncreaseCoin(std::int32_t coin);
    // `count` coins: idle ones first, then new ones made from the template.
    std::vector<CoinTween*> GetTweenList(int count);
    engine::Vector3 GetBezierPosByType(int typeIndex);
    // `targetTrans`, or else the counter's coin icon; logs and gives null when there is neither.
    engine::Transform* TargetOrCounter(engine::Transform* targetTrans);
    // The world position of `anchorPos` within the panel; false without the "TempRect" child.
    bool AnchorToWorld(engine::Vector2 anchorPos, engine::Vector3& world);
};

}  // namespace VellFramework
