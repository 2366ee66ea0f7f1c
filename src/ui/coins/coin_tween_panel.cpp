/*
 * Flies pooled coins along bent curves and reports their landings. A flight call settles a world
 * start point, through the TempRect child when given an anchored one, and a target, then takes
 * coins from GetTweenList and hands each to CoinTween::Move with a control point and a landing
 * callback. The callbacks of ShowCoins carry their own receive handler, while that of
 * ShowSingleCoin reads the shared onReceivedCoin on landing. Awake has to run before a flight, as
 * it finds the template, the coins and the helper children.
 */
#include "src/ui/coins/coin_tween_panel.h"

#include <string>
#include <utility>

#include "engine/log/log.h"
#include "engine/math/random.h"
#include "engine/scene/scene_object.h"
#include "engine/templates/instantiate.h"
#include "src/panel_manager/ui_manager.h"
#include "src/pools/res_manager.h"

namespace VellFramework {
namespace {

constexpr int kCoinsPerFlight = 5;
constexpr const char* kCoinTemplate = "CoinTween";

// An integer from the range that includes `first` and excludes `second`, whichever is larger.
float IntegerBetween(int first, int second) {
    // The lower bound is included and the upper one excluded, so reversed arguments are both
    // shifted up by one to keep `first` in and `second` out: (3, -3) becomes Range(-2, 4), which
    // gives -2 to 3.
    engine::Random& random = engine::Random::Shared();
    return static_cast<float>(first <= second ? random.Range(first, second)
                                              : random.Range(second + 1, first + 1));
}

}  // namespace

void CoinTweenPanel::Awake() {
    coinTweenTemplate = ResManager::VInstance()->Load<engine::Template>(kCoinTemplate);
    coinTweens.clear();
    for (CoinTween* coin : GetComponentsInChildren<CoinTween>(true)) {
        coinTweens.emplace_back(coin);
    }
    tweenParentTrans = GetTransform().Find("Coins");
    bezierControlPoint = GetTransform().Find("BezierControlPoint");
    tempRect = dynamic_cast<engine::RectTransform*>(GetTransform().Find("TempRect"));
    // The search starts at the parent, so a canvas on this panel itself is not the one read. With
    // no canvas found the mode is overlay, which scales the bends by 100.
    const engine::Transform* parent = GetTransform().Parent();
    const engine::Canvas* canvas =
        parent ? parent->Object().GetComponentInParent<engine::Canvas>(true) : nullptr;
    canvasRenderMode = canvas ? canvas->renderMode : engine::RenderMode::ScreenSpaceOverlay;
}

void CoinTweenPanel::Start() {
    FindCounter();
}

void CoinTweenPanel::FindCounter() {
    CoinPanel* counter = nullptr;
    if (UIManager* manager = UIManager::VInstance()) {
        manager->GetPanel(counter);
    }
    // Assigned even when null, so after a failed lookup the next TargetOrCounter call searches
    // again.
    coinPanel = counter;
}

void CoinTweenPanel::ShowCoins(engine::Vector2 anchorPos, engine::Transform* targetTrans,
                               std::int32_t coinAmount, std::int32_t type, ReceiveHandler _onReceivedCoin,
                               CompleteHandler onComplete, float duration) {
    engine::Vector3 startPos;
    if (!AnchorToWorld(anchorPos, startPos)) {
        return;
    }
    // Copied, not moved, because the handler is still passed on below. It is stored before the
    // target is known, so it replaces the previous one even if no target is found.
    onReceivedCoin = _onReceivedCoin;
    ShowCoins(startPos, targetTrans, coinAmount, type, std::move(_onReceivedCoin), std::move(onComplete),
              duration);
}

void CoinTweenPanel::ShowCoins(const engine::Vector3& startPos, engine::Transform* targetTrans,
                               std::int32_t coinAmount, std::int32_t type, ReceiveHandler _onReceivedCoin,
                               CompleteHandler onComplete, float duration) {
    engine::Transform* target = TargetOrCounter(targetTrans);
    if (!target) {
        return;
    }
    GetTransform().SetAsLastSibling();
    const std::vector<CoinTween*> coins = GetTweenList(kCoinsPerFlight);
    onReceivedCoin = _onReceivedCoin;
    // The shares add up to the amount: 23 gives a share of 4 and a rest of 3, so coin 0 reports 7
    // and the other four 4 each. An amount of 3 gives shares of 0, and coin 0 reports all 3.
    const std::int32_t share = coinAmount / kCoinsPerFlight;
    const std::int32_t rest = coinAmount % kCoinsPerFlight;
    for (std::size_t i = 0; i < coins.size(); ++i) {
        std::function<void()> landed;
        // Completion hangs on the slowest coin: with a duration of 1, coin 0 at speed 1 needs a
        // full second, coin 4 at speed 1.4 about 0.71.
        if (i == 0) {
            landed = [received = _onReceivedCoin, onComplete, amount = share + rest] {
                if (received) {
                    received(amount);
                }
                if (onComplete) {
                    onComplete();
                }
            };
        } else {
            // The handler is captured by value, so a later call that replaces onReceivedCoin does
            // not redirect these coins in flight.
            landed = [received = _onReceivedCoin, share] {
                if (received) {
                    received(share);
                }
            };
        }
        // The control point is drawn anew for each coin, so types 1 to 5 spread the coins over
        // different curves.
        coins[i]->Move(static_cast<std::int32_t>(i), startPos, GetBezierPosByType(type), target,
                       CoinTween::kDefaultSpeed, std::move(landed), duration);
    }
}

CoinTween* CoinTweenPanel::ShowSingleCoin(engine::Vector2 anchorPos, engine::Transform* targetTrans,
                                          std::int32_t coinAmount, std::int32_t type, float acce,
                                          ReceiveHandler _onReceivedCoin, CompleteHandler onComplete,
                                          float duration) {
    engine::Vector3 startPos;
    if (!AnchorToWorld(anchorPos, startPos)) {
        return nullptr;
    }
    return ShowSingleCoin(startPos, targetTrans, coinAmount, type, acce, std::move(_onReceivedCoin),
                          std::move(onComplete), duration);
}

CoinTween* CoinTweenPanel::ShowSingleCoin(const engine::Vector3& startPos, engine::Transform* targetTrans,
                                          std::int32_t coinAmount, std::int32_t type, float acce,
                                          ReceiveHandler _onReceivedCoin, CompleteHandler onComplete,
                                          float duration) {
    engine::Transform* target = TargetOrCounter(targetTrans);
    if (!target) {
        return nullptr;
    }
    // This also changes where single coins already in flight report, since they land through
    // IncreaseCoin.
    onReceivedCoin = std::move(_onReceivedCoin);
    const std::vector<CoinTween*> coins = GetTweenList(1);
    if (coins.empty()) {
        return nullptr;
    }
    CoinTween* coin = coins.front();
    // The callback holds a reference to the panel that it checks on landing: if the panel is gone,
    // the amount is not reported but `onComplete` still runs.
    coin->Move(
        0, startPos, GetBezierPosByType(type), target, acce,
        [panel = engine::Ref<CoinTweenPanel>(this), coinAmount, onComplete = std::move(onComplete)] {
            if (CoinTweenPanel* alive = panel.Get()) {
                alive->IncreaseCoin(coinAmount);
            }
            if (onComplete) {
                onComplete();
            }
        },
        duration);
    return coin;
}

void CoinTweenPanel::IncreaseCoin(std::int32_t coin) {
    if (onReceivedCoin) {
        onReceivedCoin(coin);
    }
}

std::vector<CoinTween*> CoinTweenPanel::GetTweenList(int count) {
    // Destroyed coins have to go first, because the loop below dereferences every entry it visits.
    std::erase_if(coinTweens, [](const engine::Ref<CoinTween>& coin) { return !coin; });
    std::vector<CoinTween*> coins;
    for (const engine::Ref<CoinTween>& coin : coinTweens) {
        if (count <= 0) {
            break;
        }
        // Inactive means idle. Picking a coin does not mark it as taken, so the caller should
        // start its flight before asking for more.
        if (!coin->Object().ActiveInHierarchy()) {
            coins.push_back(coin.Get());
            --count;
        }
    }
    // The template matters only when idle coins run short: with 5 wanted and 3 idle, 2 are made.
    // Without it the caller gets just the idle ones, possibly none.
    if (count > 0 && !coinTweenTemplate) {
        engine::LogError(std::string("Not find ") + kCoinTemplate);
        return coins;
    }
    engine::Transform* parent = tweenParentTrans ? tweenParentTrans.Get() : &GetTransform();
    for (; count > 0; --count) {
        engine::SceneObject* made = engine::Instantiate(*coinTweenTemplate, parent, true);
        CoinTween* coin = made ? made->GetComponent<CoinTween>() : nullptr;
        // Another copy of the same template would fail the same way, so the loop stops and the
        // list stays shorter than `count`.
        if (!coin) {
            break;
        }
        coinTweens.emplace_back(coin);
        coins.push_back(coin);
    }
    return coins;
}

engine::Vector3 CoinTweenPanel::GetBezierPosByType(int typeIndex) {
    const engine::Vector3 centre =
        bezierControlPoint ? bezierControlPoint->Position() : GetTransform().Position();
    // The offsets below are small numbers in world units for a camera canvas; in the other modes
    // they are multiplied by 100, so an x of 3 becomes 300.
    const float scale = canvasRenderMode == engine::RenderMode::ScreenSpaceCamera ? 1.0f : 100.0f;
    float x = 0;
    float y = 0;
    switch (typeIndex) {
        case 1:
            x = engine::Random::Shared().Range(-1.5f, 1.5f);
            y = IntegerBetween(-2, 0);
            break;
        case 2:
            // The larger bound comes first here, so it is the one included: x runs from -2 to 3, y
            // from -3 to -1.
            x = IntegerBetween(3, -3);
            y = IntegerBetween(-3, 0);
            break;
        case 3:
            x = IntegerBetween(6, -6);
            y = IntegerBetween(-3, 3);
            break;
        case 4:
            x = IntegerBetween(6, -6);
            y = IntegerBetween(-3, 0);
            break;
        case 5:
            x = IntegerBetween(7, -6);
            y = IntegerBetween(-8, 0);
            break;
        default:
            // No random offset: coins of one call share a single curve and differ only in speed.
            return centre;
    }
    return centre + engine::Vector3{x, y, 0} * scale;
}

engine::Transform* CoinTweenPanel::TargetOrCounter(engine::Transform* targetTrans) {
    if (targetTrans) {
        return targetTrans;
    }
    // The counter may have been made after this panel's first frame.
    if (!coinPanel) {
        FindCounter();
    }
    // A counter without a coin icon ends in the same log line and null as a missing counter.
    engine::Transform* icon = coinPanel ? coinPanel->CoinTran() : nullptr;
    if (!icon) {
        engine::LogError("Not find CoinPanel");
    }
    return icon;
}

bool CoinTweenPanel::AnchorToWorld(engine::Vector2 anchorPos, engine::Vector3& world) {
    engine::RectTransform* rect = tempRect.Get();
    if (!rect) {
        engine::LogError("Not find TempRect");
        return false;
    }
    // TempRect is only a scratch marker: it is moved to the anchored position and its world
    // position copied out at once, so the next call may move it again.
    rect->SetAnchoredPosition(anchorPos);
    world = rect->Position();
    return true;
}

}  // namespace VellFramework
