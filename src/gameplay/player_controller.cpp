#include "src/gameplay/player_controller.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/math/float_math.h"
#include "engine/math/quaternion.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_scaler.h"
#include "src/core/event_manager.h"
#include "src/core/game_over.h"
#include "src/core/un_register_on_destroy_trigger.h"
#include "src/gameplay/pile_up_money.h"
#include "src/level/game_manager.h"
#include "src/level/level_behaviour.h"
#include "src/level/level_manager.h"
#include "src/pools/object_pool_manager.h"

namespace {

// Steering is measured on the interface's reference screen, so the same finger travel relative to the
// screen's width steers equally everywhere.
constexpr float kReferenceScreenWidth = engine::kReferenceResolution.x;
constexpr float kTurnDegrees = 30.0f;
constexpr float kTurnRate = 10.0f;
// Keeps the character this far inside the edges of its moving range.
constexpr float kEdgeMargin = 0.1f;
constexpr float kLabelAboveTopBill = 0.2f;

// Zero without a game manager, so InitMoney then stacks nothing.
std::int32_t MoneyCounter() {
    const auto* gameManager = VellFramework::GameManager::VInstance();
    return gameManager ? gameManager->coinNumber.Value() : 0;
}

int MoneyValue() {
    const auto* gameManager = VellFramework::GameManager::VInstance();
    return gameManager ? gameManager->moneyValue : 0;
}

}  // namespace

void PlayerController::Awake() {
    engine::Transform& transform = GetTransform();
    cameraLookAt = transform.Find("CameraLookTo");
    cameraPos = transform.Find("CameraPos");
    _render = transform.ChildCount() > 0 ? transform.GetChild(0) : nullptr;
    // The model's object may not count as active yet while its parent's creation handler runs.
    _animator = GetComponentInChildren<engine::Animator>(true);

    const auto unRegister = VellFramework::EventManager::VInstance()->Register<GameOver>(
        VellFramework::EventHandler<GameOver>([self = engine::Ref<PlayerController>(this)](const GameOver&) {
            if (self) {
                self->SetEnabled(false);
            }
        }));
    VellFramework::UnRegisterExtension::UnRegisterWhenGameObjectDestroyed(unRegister, Object());

    if (coinNumber) {
        _labelLowest = coinNumber->GetTransform().LocalPosition().y;
        coinNumber->text = "$0";
    }
    // Hidden from the first frame the character is drawn in, not from its first update on.
    UpdateMoneyLabel();
}

void PlayerController::Start() {
    StartRoutine(InitMoney());
}

void PlayerController::Update() {
    Steer();
    UpdateMoneyLabel();
}

// Update no longer runs once the component is disabled, so the model is straightened in one go
// here instead of being eased back by Steer.
void PlayerController::OnDisable() {
    if (_render) {
        _render->SetLocalRotation(engine::Quaternion::Identity());
    }
    ChangeAnimation("Idle", 0.2f);
}

void PlayerController::Steer() {
    const engine::Input& input = *engine::Input::Current();
    const engine::Vector3 pointer = engine::Vector3::FromXY(input.PrimaryPosition());
    // The trailing point is in the screen's pixels: when the screen changes size under a held finger (a
    // page lowering its drawing size, a window resized), it moves with the finger, not the drag.
    const engine::Vector2 screen = ScreenResize::CurrentSize().value();
    if (const std::optional<engine::Vector2> stretch = _screenResize.Stretch(screen)) {
        _downPos.x *= stretch->x;
        _downPos.y *= stretch->y;
    }
    if (input.PrimaryDown()) {
        _downPos = pointer;
        _down = true;
    }
    if (input.PrimaryUp()) {
        _down = false;
    }

    const float deltaTime = engine::Time::DeltaTime();
    float yaw = 0.0f;
    if (_down) {
        minX = -movingRange;
        maxX = movingRange;
        const float screenWidth = screen.x;
        // The trailing point stalls a rounding step short of the finger; treat that as caught up, or a
        // finger held still would keep the model turned.
        const float drag = engine::Approximately(pointer.x, _downPos.x)
                               ? 0.0f
                               : (pointer.x - _downPos.x) * kReferenceScreenWidth / screenWidth;
        // The runner moves by the finger's lead for as long as the lead lasts. A frame longer than
        // 1 / lerpSpeed, in which the trailing point catches up at once, counts as only that long, so that
        // the same finger travel steers as far on a slow device as on a fast one.
        const float steerTime = lerpSpeed > 0 ? std::min(deltaTime, 1.0f / lerpSpeed) : deltaTime;
        engine::Transform& transform = GetTransform();
        engine::Vector3 position = transform.LocalPosition();
        position.x = engine::Clamp(position.x + drag * steerTime * crosswiseSpeed, kEdgeMargin - movingRange,
                                   movingRange - kEdgeMargin);
        transform.SetLocalPosition(position);
        yaw = drag > 0 ? kTurnDegrees : drag < 0 ? -kTurnDegrees : 0.0f;
    }
    if (_render) {
        _render->SetLocalRotation(engine::Quaternion::Lerp(
            _render->LocalRotation(), engine::Quaternion::Euler(0, yaw, 0), deltaTime * kTurnRate));
    }
    // Also while the finger is up, so that steering fades out once the finger stops.
    _downPos = engine::Vector3::Lerp(_downPos, pointer, deltaTime * lerpSpeed);
}

void PlayerController::UpdateMoneyLabel() {
    if (!coinNumber) {
        return;
    }
    const bool show = !pileUpObjs.empty();
    if (show) {
        engine::Transform& label = coinNumber->GetTransform();
        if (const engine::Camera* mainCamera = camera()) {
            label.SetRotation(
                engine::Quaternion::LookRotation(label.Position() - mainCamera->GetTransform().Position()));
        }
        coinNumber->text = "$" + std::to_string(MoneyCounter());
        if (const engine::Ref<engine::SceneObject>& top = pileUpObjs.back()) {
            // Over the top bill, but never lower than where the template puts it (over the head), so
            // that a short stack's label does not sit on the torso behind the arms.
            engine::Vector3 position = label.Position();
            const float lowest = GetTransform().TransformPoint({0, _labelLowest, 0}).y;
            position.y = std::max(top->GetTransform().Position().y + kLabelAboveTopBill, lowest);
            label.SetPosition(position);
        }
    }
    engine::SceneObject& labelObject = coinNumber->Object();
    if (labelObject.ActiveSelf() != show) {
        labelObject.SetActive(show);
    }
}

void PlayerController::PileUp(std::string_view pileUpObjectPath) {
    const auto* levelManager = VellFramework::LevelManager::VInstance();
    engine::Transform* levelRoot =
        levelManager && levelManager->currentLevel ? &levelManager->currentLevel->GetTransform() : nullptr;
    // Spawned under the level at first; a bill's own PileUp then moves it to pileUpParent.
    engine::Transform* spawned = VellFramework::ObjectPoolManager::VInstance()->Spawn(
        std::string(pileUpObjectPath), engine::Vector3::Zero(), engine::Quaternion::Identity(), levelRoot);
    if (!spawned) {
        return;
    }
    if (ICanPileUp* item = spawned->Object().GetComponent<ICanPileUp>()) {
        item->PileUp(*this);
    }
}

void PlayerController::CostMoney() {
    if (pileUpObjs.empty()) {
        return;
    }
    if (const engine::Ref<engine::SceneObject>& top = pileUpObjs.back()) {
        if (ICanPileUp* item = top->GetComponent<ICanPileUp>()) {
            // Cost erases this entry from pileUpObjs, and top refers into that list, so it must
            // not be used after the call.
            item->Cost(*this);
        }
    }
}

engine::Routine PlayerController::InitMoney() {
    // Rounds up: a counter of 50 with bills worth 20 gives passes at 0, 20 and 40, so three bills.
    // The counter is read again on each pass, so a change while stacking moves the end.
    for (std::int32_t stacked = 0; stacked < MoneyCounter(); stacked += MoneyValue()) {
        PileUp("MoneyOnPeople");
        co_await engine::EndOfFrame{};
    }
}

void PlayerController::ChangeAnimation(std::string_view animationName, float fixedTransitionDuration) {
    if (_animator) {
        _animator->CrossFade(animationName, fixedTransitionDuration);
    }
}
