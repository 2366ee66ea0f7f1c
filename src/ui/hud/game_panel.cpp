/*
 * Runs the display shown during a level. Show() puts up the start hint and the level label, and
 * Update() then watches for presses, which start play through LevelManager or slide open settings
 * shut. Two flags steer this: the hand image's enabled state means play has not begun, and
 * showingSetting means the switch holders are out. The hand's swing and the holder slides run
 * under two tween ids, so that a restart can first kill what is still moving. The room preview
 * instead runs on a chain of timers that ends in two tweens.
 */
#include "src/ui/hud/game_panel.h"

#include <algorithm>
#include <string>

#include "engine/input/input.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "src/feedback/audio_manager.h"
#include "src/gameplay/player_controller.h"
#include "src/level/level_behaviour.h"
#include "src/level/level_manager.h"
#include "src/level/room_controller.h"
#include "src/pools/res_manager.h"
#include "src/timers/timer_extensions.h"
#include "src/util/vell_kit.h"

namespace VellFramework {
namespace {

constexpr engine::Vector2 kHandStart{-150, 300};
constexpr float kHandEndX = 150;
constexpr float kHandSwingSeconds = 1;

// Holders rest behind the settings button and slide down below it.
constexpr float kHolderHiddenY = -82.5f;
constexpr float kAudioHolderShownY = -162.5f;
// Both holders slide for the same 0.2 s, so this one moves faster: it covers 156 units from -82.5,
// the audio holder 80.
constexpr float kVibratorHolderShownY = -238.5f;
constexpr float kSettingSlideSeconds = 0.2f;

constexpr float kPreviewStartScale = 3;
// Far below a frame: the timer fires at its next pass.
constexpr float kNextTimerPass = 0.0000001f;
constexpr float kPreviewHoldSeconds = 1;
constexpr float kPreviewFlySeconds = 0.5f;
constexpr engine::Vector2 kPreviewCorner{-109.9f, -259.9f};

float AnchoredY(const engine::RectTransform& rectangle) {
    return rectangle.AnchoredPosition().y;
}

// Leaves x as it is, so a slide keeps the holder's column from the template.
void SetAnchoredY(engine::RectTransform& rectangle, float y) {
    rectangle.SetAnchoredPosition({rectangle.AnchoredPosition().x, y});
}

// Both holders share one tween id, so a single Kill stops the pair. Without a holder or its
// rectangle the handle comes back empty.
engine::TweenHandle SlideHolder(engine::Image* holder, float y, engine::Ease ease) {
    engine::RectTransform* rectangle = holder ? holder->Rectangle() : nullptr;
    if (!rectangle) {
        return {};
    }
    return engine::tween::PropertyTo<&AnchoredY, &SetAnchoredY>(*rectangle, y, kSettingSlideSeconds)
        .SetEase(ease)
        .SetId(std::string(GamePanel::kShowSettingTweenId));
}

// Null as soon as the manager, the level or its room is missing; callers then leave the display as
// it was.
RoomController* CurrentRoom() {
    const LevelManager* levels = LevelManager::VInstance();
    const LevelBehaviour* level = levels ? levels->currentLevel.Get() : nullptr;
    return level ? level->roomController.Get() : nullptr;
}

// The nearest canvas among the panel's parents.
engine::Canvas* ContainingCanvas(const engine::Transform& panel) {
    // The search starts at the parent, so a canvas on the panel itself is not considered.
    for (const engine::Transform* at = panel.Parent(); at; at = at->Parent()) {
        if (auto* canvas = at->Object().GetComponent<engine::Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

// Compares object identity: a hit on a child of the widget does not count unless the widget itself
// is also among the hits.
bool IsObjectOf(const engine::RaycastResult& hit, const engine::Image* widget) {
    return widget && hit.gameObject.Get() == &widget->Object();
}

}  // namespace

void GamePanel::Show() {
    GamePanelProperty::Show();
    ShowHand();
    LevelManager* levels = LevelManager::VInstance();
    engine::Text* label = LevelNumber_Tex();
    if (levels && label) {
        label->text = "LEVEL " + std::to_string(levels->levelNumber());
    }
}

void GamePanel::ButtonRegister() {
    ListenToClicks(Set_Btn(), &GamePanel::OnSetBtnClick);
}

// Enabling the hand also re-arms Update(), which takes an enabled hand to mean that play has not
// begun.
void GamePanel::ShowHand() {
    if (engine::RectTransform* slider = SliderToStart_Rec()) {
        slider->Object().SetActive(true);
    }
    engine::Image* hand = Hand_Ima();
    if (!hand) {
        return;
    }
    hand->SetEnabled(true);
    // The swing loops without end and StartPlay() leaves it running, so an old one must go first
    // or two tweens would drive the same x.
    engine::tween::Kill(kHandTweenId);
    // Resetting the position after the kill lets the swing begin at x = -150 and turn at 150.
    if (engine::RectTransform* rectangle = hand->Rectangle()) {
        rectangle->SetAnchoredPosition(kHandStart);
    }
    engine::tween::LocalMoveXTo(hand->GetTransform(), kHandEndX, kHandSwingSeconds)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetId(std::string(kHandTweenId));
}

void GamePanel::ShowARateOfProgress() {
    const RoomController* room = CurrentRoom();
    engine::Image* fill = RateOfProgress_Ima();
    if (!room || !fill) {
        return;
    }
    // The label is computed from the fill read back, not from the room's raw value, so bar and
    // text agree: a fill of 0.456 reads 45%.
    fill->SetFillAmount(room->GetTheLockRateOfProgress());
    if (engine::Text* label = RateOfProgressText_Tex()) {
        // The fill is already within 0..1; the percentage rounds down.
        label->text = std::to_string(static_cast<int>(fill->FillAmount() * 100.0f)) + "%";
    }
}

// Puts the frame at three times its size in the middle, holds it for a second, then shrinks and
// moves it to its corner in half a second.
void GamePanel::ShowRoomPreview() {
    const RoomController* room = CurrentRoom();
    if (!room) {
        return;
    }
    if (engine::Image* picture = PreviewRoom_Ima()) {
        // The sprite is found by naming convention: a room called "Kitchen" needs a sprite
        // "Kitchen_Preview".
        picture->sprite = ResManager::VInstance()->Load<engine::Sprite>(room->roomName + "_Preview");
    }
    engine::Image* frame = PreviewRoomBG_Ima();
    if (!frame) {
        return;
    }
    frame->GetTransform().SetLocalScale({kPreviewStartScale, kPreviewStartScale, kPreviewStartScale});
    // In the middle at once, in the frame it grows: a frame drawn with the large preview still in its
    // corner would flash.
    PlacePreviewInTheMiddle();
    // The second placement measures the canvas again at the next timer pass, and the one-second
    // hold counts from there.
    TimerExtensions::AttachTimer(*this, kNextTimerPass, [this] {
        PlacePreviewInTheMiddle();
        TimerExtensions::AttachTimer(*this, kPreviewHoldSeconds, [this] { FlyPreviewToCorner(); });
    });
}

void GamePanel::PlacePreviewInTheMiddle() {
    engine::Image* frame = PreviewRoomBG_Ima();
    const engine::Canvas* canvas = ContainingCanvas(GetTransform());
    const engine::RectTransform* canvasRectangle = canvas ? canvas->Rectangle() : nullptr;
    engine::RectTransform* rectangle = frame ? frame->Rectangle() : nullptr;
    if (rectangle && canvasRectangle) {
        // For a frame anchored at the canvas's top-right corner: the middle of the screen.
        rectangle->SetAnchoredPosition(canvasRectangle->GetRect().Size() * -0.5f);
    }
}

void GamePanel::FlyPreviewToCorner() {
    engine::Image* frame = PreviewRoomBG_Ima();
    engine::RectTransform* rectangle = frame ? frame->Rectangle() : nullptr;
    if (!rectangle) {
        return;
    }
    // The two tweens have the same length, so the frame reaches full scale 1 just as it arrives in
    // the corner.
    engine::tween::ScaleTo(*rectangle, 1.0f, kPreviewFlySeconds);
    engine::tween::PropertyTo<&engine::RectTransform::AnchoredPosition,
                              &engine::RectTransform::SetAnchoredPosition>(*rectangle, kPreviewCorner,
                                                                           kPreviewFlySeconds);
}

void GamePanel::Update() {
    const engine::Input* input = engine::Input::Current();
    if (!input || !input->PrimaryDown()) {
        return;
    }
    const engine::Image* hand = Hand_Ima();
    const bool waitingForFirstTouch = hand && hand->IsEnabled();
    // With neither state active a press means nothing here, and the raycast below is spared.
    if (!waitingForFirstTouch && !showingSetting) {
        return;
    }
    std::vector<engine::RaycastResult> hits;
    // One raycast serves both checks: its hits are passed on to DismissSetting().
    const bool overInterface = VellKit::IsPointerOverUIObject(input->PrimaryPosition(), hits);
    // A press on a widget, such as the settings button, does not start play. The two checks are
    // independent: with the settings open before the first touch, one press beside the interface
    // starts play and closes them.
    if (waitingForFirstTouch && !overInterface) {
        StartPlay();
    }
    if (showingSetting) {
        DismissSetting(hits);
    }
}

// Hiding the hand clears the flag Update() tests, so later presses do not start the level again.
void GamePanel::StartPlay() {
    // The hand's swing goes on unseen until the next showing restarts it.
    if (engine::Image* hand = Hand_Ima()) {
        hand->SetEnabled(false);
    }
    if (engine::RectTransform* slider = SliderToStart_Rec()) {
        slider->Object().SetActive(false);
    }
    LevelManager* levels = LevelManager::VInstance();
    if (!levels) {
        return;
    }
    levels->PlayStart();
    if (LevelBehaviour* level = levels->currentLevel.Get()) {
        if (auto* player = level->GetComponentInChildren<PlayerController>()) {
            player->ChangeAnimation("Walk", 0.2f);
        }
    }
}

void GamePanel::DismissSetting(const std::vector<engine::RaycastResult>& hits) {
    const engine::Image* audioHolder = AudioBtnBG_Ima();
    const engine::Image* vibratorHolder = VibratorBtnBG_Ima();
    // An empty hit list, from a press beside the interface, counts as off the switches and closes
    // the settings.
    const bool onSwitch = std::any_of(hits.begin(), hits.end(), [&](const engine::RaycastResult& hit) {
        return IsObjectOf(hit, audioHolder) || IsObjectOf(hit, vibratorHolder);
    });
    if (onSwitch) {
        return;
    }
    engine::tween::Kill(kShowSettingTweenId);
    // The audio slide carries the completion for both, as they last equally long. Until it ends
    // showingSetting stays true, so clicks on the settings button are ignored; a further press off
    // the switches restarts the slides from where they are. The Ref guards against a panel
    // destroyed in the meantime.
    SlideHolder(AudioBtnBG_Ima(), kHolderHiddenY, engine::Ease::InBack)
        .OnComplete([self = engine::Ref<GamePanel>(this)] {
            if (self) {
                self->showingSetting = false;
                self->SetHoldersActive(false);
            }
        });
    SlideHolder(VibratorBtnBG_Ima(), kHolderHiddenY, engine::Ease::InBack);
}

void GamePanel::OnSetBtnClick() {
    if (showingSetting) {
        return;
    }
    AudioManager::PlayCue("Button");
    // The vibration holder's closing slide may still be on its last step when the flag clears; it
    // must not pull against the new one.
    engine::tween::Kill(kShowSettingTweenId);
    showingSetting = true;
    // The holders were deactivated at the end of the last closing, so they are switched on before
    // they move.
    SetHoldersActive(true);
    SlideHolder(AudioBtnBG_Ima(), kAudioHolderShownY, engine::Ease::OutBack);
    SlideHolder(VibratorBtnBG_Ima(), kVibratorHolderShownY, engine::Ease::OutBack);
}

void GamePanel::SetHoldersActive(bool active) {
    for (engine::Image* holder : {AudioBtnBG_Ima(), VibratorBtnBG_Ima()}) {
        if (holder) {
            holder->Object().SetActive(active);
        }
    }
}

}  // namespace VellFramework
