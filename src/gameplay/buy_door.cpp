/*
 * Sells one item of the room. Init gives the door its item, price and look and subscribes it to
 * the coin counter, whose changes then recolour the price until OnDestroy unsubscribes. Update
 * hides a door that has been passed and plays the refusal once when the money is short. Execute
 * checks the money and goes on to Buy, directly or, for the first purchase on record, after a
 * camera flight during which the track stands still. Buy asks the room to unlock the item before
 * it takes the money.
 */
#include "src/gameplay/buy_door.h"

#include <array>

#include "engine/assets/sprite.h"
#include "engine/math/random.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/camera_follow.h"
#include "engine/tween/tween.h"
#include "src/data/pref_keys.h"
#include "src/feedback/audio_manager.h"
#include "src/feedback/vibrator_manager.h"
#include "src/gameplay/ground_move.h"
#include "src/gameplay/level_parts.h"
#include "src/gameplay/player_controller.h"
#include "src/level/game_manager.h"
#include "src/level/room_controller.h"
#include "src/panel_manager/panel_faces.h"
#include "src/panel_manager/ui_manager.h"
#include "src/pools/object_pool_manager.h"
#include "src/pools/res_manager.h"
#include "src/timers/timer_extensions.h"

namespace {

constexpr float kPassedZ = -0.1f;
constexpr std::array<const char*, 4> kBubbles = {"Cool", "Cute", "Happy", "Kiss"};
constexpr float kBubbleSeconds = 3.0f;
const engine::Vector3 kBubbleScale{0.3f, 0.3f, 0.3f};
const engine::Vector3 kBubblePlace{0.5f, 2.5f, 0};
// Half the width of a bubble at its largest (its picture grows to 4.2 at the bubble's scale), with a
// margin to the screen's edge.
constexpr float kBubbleHalfWidth = 0.75f;
const engine::Vector3 kShowcasePosition{-6.4f, 26.6f, 17.5f};
constexpr float kShowcaseFlySeconds = 0.5f;
constexpr float kShowcaseHoldSeconds = 1.0f;
constexpr float kShowcaseReturnSeconds = 1.0f;
// The refusal: the price swings sideways this far and back, a few times, and swells a little.
constexpr float kShakeSwing = 0.12f;
constexpr float kShakeSwingSeconds = 0.06f;
constexpr int kShakeSwings = 8;
constexpr float kShakeSwell = 1.3f;

// A bubble near the screen's edge moves in along the camera's right, just enough to show whole.
void KeepOnScreen(engine::Transform& bubble) {
    // The work is done in pixels: the centre and a point kBubbleHalfWidth to its right are both
    // projected, and their distance is the half width on screen. The same distance later converts
    // the shift back to world units.
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        return;
    }
    const engine::Vector3 right = camera->GetTransform().Right();
    const engine::Vector3 centre = bubble.Position();
    const engine::Vector3 middle = camera->WorldToScreenPoint(centre);
    const engine::Vector3 edge = camera->WorldToScreenPoint(centre + right * kBubbleHalfWidth);
    const float halfWidth = edge.x - middle.x;  // pixels
    // Written as a negated test so that NaN is turned away too; a zero width would be a division
    // by zero below.
    if (middle.z <= 0 || !(halfWidth > 0)) {
        return;
    }
    const engine::Rect screen = camera->PixelRect();
    float shift = 0;  // pixels
    if (middle.x + halfWidth > screen.XMax()) {
        shift = screen.XMax() - (middle.x + halfWidth);
    } else if (middle.x - halfWidth < screen.XMin()) {
        shift = screen.XMin() - (middle.x - halfWidth);
    }
    // With a half width of 50 pixels, a centre at 980 and a right edge at 1000, the bubble sticks
    // out by 30. The shift of -30 becomes -30 / 50 * 0.75, which is 0.45 world units to the left.
    bubble.SetPosition(centre + right * (shift / halfWidth * kBubbleHalfWidth));
}

bool IsWallItem(const std::string& name) {
    return name == "Wall1" || name == "Wall2" || name == "Wall3";
}

// Enables or disables the GroundMove parts of the current level. StageFirstPurchase must pair its
// stop with a later start, or the track stays where it is.
void SetTrackMoving(bool moving) {
    for (GroundMove* ground : CurrentLevelParts<GroundMove>()) {
        ground->SetEnabled(moving);
    }
}

}  // namespace

std::string BuyDoor::PictureOf(const std::string& roomName, const std::string& itemName) {
    // Item "Sofa" in room "Attic" gives "Attic/Sofa", while "Wall2" gives "Wall2" in any room.
    return IsWallItem(itemName) ? itemName : roomName + "/" + itemName;
}

void BuyDoor::Init(const std::string& itemName, int itemPrice, std::string_view color) {
    const bool green = color == kGreen;
    if (yellowDoor) {
        yellowDoor->SetActive(!green);
    }
    if (greenDoor) {
        greenDoor->SetActive(green);
    }
    roomController = CurrentRoom();
    name = itemName;
    price = itemPrice;
    if (priceText) {
        priceText->text = "$" + std::to_string(price);
    }
    if (ui) {
        const std::string roomName = roomController ? roomController->roomName : std::string{};
        ui->sprite = VellFramework::ResManager::VInstance()->Load<engine::Sprite>(PictureOf(roomName, name));
    }
    auto& counter = VellFramework::GameManager::VInstance()->coinNumber;
    // The handler hears only later changes, so the first colour is set by hand. This needs the new
    // price, assigned above.
    ColorPrice(counter.Value());
    // A second Init on the same door must not subscribe again, since OnDestroy removes a single
    // subscription.
    if (!_listening) {
        counter.RegisterOnValueChange({this, &BuyDoor::OnCoinNumberChanged});
        _listening = true;
    }
}

bool BuyDoor::OnCoinNumberChanged(std::int32_t /*oldValue*/, std::int32_t newValue) {
    ColorPrice(newValue);
    return true;
}

void BuyDoor::ColorPrice(std::int32_t money) {
    if (priceText) {
        // Equal amounts count as enough: at a price of 100, 100 coins show green and 99 red.
        // Execute and Update compare the same way, so the colour agrees with what the door will
        // do.
        priceText->color = money < price ? engine::Color::Red() : engine::Color::Green();
    }
}

void BuyDoor::OnDestroy() {
    if (!_listening) {
        return;
    }
    // The manager may already be gone when a scene is torn down, hence the test here.
    if (auto* game = VellFramework::GameManager::VInstance()) {
        game->coinNumber.UnRegisterOnValueChange({this, &BuyDoor::OnCoinNumberChanged});
    }
    _listening = false;
}

void BuyDoor::Update() {
    const float z = GetTransform().Position().z;
    if (z < kPassedZ) {
        Object().SetActive(false);
        return;
    }
    // _refused is never cleared, so the refusal plays once per door. The name test leaves out
    // doors that were given no item.
    if (!_refused && z <= kRefuseAheadZ && !name.empty() &&
        VellFramework::GameManager::VInstance()->coinNumber.Value() < price) {
        Refuse();
    }
}

void BuyDoor::Refuse() {
    _refused = true;
    VellFramework::AudioManager::PlayCue("Refuse");
    if (!priceText) {
        return;
    }
    engine::Transform& label = priceText->GetTransform();
    // Tweens already running on the label are ended first, because rest and size are read next and
    // the shake returns to them.
    engine::tween::KillTweensOf(label, true);
    const engine::Vector3 rest = label.LocalPosition();
    const engine::Vector3 size = label.LocalScale();
    // The label starts half a swing to the left and moves to half a swing on the right, from -0.06
    // to +0.06 around its rest. An even number of yoyo legs ends on the left again, which is why
    // OnComplete puts it back at rest.
    label.SetLocalPosition(rest + engine::Vector3(-kShakeSwing / 2, 0, 0));
    const engine::Ref<engine::Transform> labelRef = &label;
    engine::tween::LocalMoveXTo(label, rest.x + kShakeSwing / 2, kShakeSwingSeconds)
        .SetLoops(kShakeSwings, engine::LoopType::Yoyo)
        .OnComplete([labelRef, rest] {
            if (labelRef) {
                labelRef->SetLocalPosition(rest);
            }
        });
    // Two legs of 0.24 seconds, out and back, take the same 0.48 seconds as the eight swings of
    // 0.06.
    engine::tween::ScaleTo(label, size * kShakeSwell, kShakeSwingSeconds * kShakeSwings / 2)
        .SetLoops(2, engine::LoopType::Yoyo);
}

void BuyDoor::Execute(PlayerController& playerController) {
    // Returning here leaves the door enabled and skips the base class, so a runner without the
    // money changes nothing.
    if (VellFramework::GameManager::VInstance()->coinNumber.Value() < price) {
        return;
    }
    // Disabled before the money is taken. With 120 coins and a price of 100, 20 remain, and the
    // refusal test in Update would find that too little for a door just bought.
    SetEnabled(false);
    PropBase::Execute(playerController);
    if (engine::Prefs::GetInt(kBuyDoorNumberKey, kBuyDoorNumberDefault) != 0) {
        Buy(playerController);
        return;
    }
    StageFirstPurchase(playerController);
}

void BuyDoor::StageFirstPurchase(PlayerController& playerController) {
    // Recorded before anything else can return, so later purchases go straight to Buy even if this
    // one finds no camera.
    engine::Prefs::SetInt(kBuyDoorNumberKey, 1);
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        Buy(playerController);  // nothing to stage from
        return;
    }
    SetTrackMoving(false);
    const engine::Ref<engine::CameraFollow> follow = camera->GetComponent<engine::CameraFollow>();
    // CameraFollow also steers the camera's position, so it is off while the tweens move the view
    // and comes back on after the return flight.
    if (follow) {
        follow->SetEnabled(false);
    }
    engine::Transform& view = camera->GetTransform();
    const engine::Vector3 remembered = view.Position();
    const engine::Ref<engine::Transform> viewRef = &view;
    const engine::Ref<PlayerController> player = &playerController;
    const engine::Ref<BuyDoor> self = this;
    // The flight takes 0.5 seconds, the hold 1 and the return 1, so the track stands for about 2.5
    // seconds. Each callback tests its Refs, because objects can be destroyed in the meantime.
    engine::tween::MoveTo(view, kShowcasePosition, kShowcaseFlySeconds)
        .OnComplete([self, player, viewRef, follow, remembered] {
            if (!self) {
                return;
            }
            // The purchase waits for the camera to arrive, so the unlock happens while the
            // showcase view is shown.
            if (player) {
                self->Buy(*player);
            }
            VellFramework::TimerExtensions::AttachTimer(
                *self, kShowcaseHoldSeconds, [viewRef, follow, remembered] {
                    if (!viewRef) {
                        return;
                    }
                    engine::tween::MoveTo(*viewRef, remembered, kShowcaseReturnSeconds).OnComplete([follow] {
                        if (follow) {
                            follow->SetEnabled(true);
                        }
                        SetTrackMoving(true);
                    });
                });
        });
}

void BuyDoor::Buy(PlayerController& playerController) {
    // Unlock comes before all effects: when it fails, the money, the price text and the picture
    // stay as they are.
    if (!roomController || !roomController->Unlock(name)) {
        return;
    }
    // The index relies on Range leaving out its upper end, so four bubbles give 0 to 3. By the
    // same rule, Range(1, 3) below picks "Celebrate1" or "Celebrate2".
    const char* bubble = kBubbles[static_cast<std::size_t>(
        engine::Random::Shared().Range(0, static_cast<int>(kBubbles.size())))];
    if (engine::Transform* shown = VellFramework::ObjectPoolManager::VInstance()->Spawn(
            bubble, engine::Vector3::Zero(), engine::Quaternion::Identity(), &playerController.GetTransform(),
            kBubbleSeconds)) {
        // The bubble is a child of the player, so scale and place are local and it travels along.
        // KeepOnScreen must come last, as it corrects the final world position.
        shown->SetLocalScale(kBubbleScale);
        shown->SetLocalPosition(kBubblePlace);
        KeepOnScreen(*shown);
    }
    VellFramework::GameManager::VInstance()->CostMoney(price);
    if (priceText) {
        priceText->text.clear();
    }
    VibratorManager::Trigger(engine::HapticLevel::HeavyImpact);
    VellFramework::AudioManager::PlayCue("Purchase");
    if (ui) {
        ui->SetEnabled(false);
    }
    playerController.ChangeAnimation("Celebrate" + std::to_string(engine::Random::Shared().Range(1, 3)),
                                     0.1f);
    VellFramework::GameHud* hud = nullptr;
    // The type of hud tells GetPanel which panel is wanted. The progress is shown only now, after
    // the unlock has succeeded.
    if (auto* panels = VellFramework::UIManager::VInstance(); panels && panels->GetPanel(hud)) {
        hud->ShowARateOfProgress();
    }
}
