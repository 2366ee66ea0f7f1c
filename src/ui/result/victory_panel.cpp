#include "src/ui/result/victory_panel.h"

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/tween/tween.h"
#include "src/feedback/audio_manager.h"
#include "src/level/game_manager.h"
#include "src/level/level_manager.h"
#include "src/ui/result/room_complete_moment.h"
#include "src/ui/widgets/shake_button.h"
#include "src/ui/widgets/ui_tween.h"

namespace VellFramework {
namespace {

// Anchored heights: the banner rests at 0 and waits off screen above; the button rests at 215 and
// waits off screen below.
constexpr float kBannerRest = 0.0f;
constexpr float kBannerAway = 289.0f;
constexpr float kButtonRest = 215.0f;
constexpr float kButtonAway = -208.0f;
constexpr float kLeaveSeconds = 0.5f;

// The widgets that move; all null when the template lacks one of them.
struct Movers {
    engine::Button* button = nullptr;
    engine::RectTransform* buttonRect = nullptr;
    engine::RectTransform* bannerRect = nullptr;
};

Movers FindMovers(VictoryPanelProperty& panel) {
    engine::Button* button = panel.ContinueButton_Btn();
    engine::Image* banner = panel.VictoryBanner_Ima();
    engine::RectTransform* buttonRect = button ? UiTween::RectOf(*button) : nullptr;
    engine::RectTransform* bannerRect = banner ? UiTween::RectOf(*banner) : nullptr;
    if (!buttonRect || !bannerRect) {
        return {};
    }
    return {button, buttonRect, bannerRect};
}

}  // namespace

void VictoryPanel::ButtonRegister() {
    ListenToClicks(ContinueButton_Btn(), &VictoryPanel::OnContinueButtonBtnClick);
}

void VictoryPanel::Show() {
    VictoryPanelProperty::Show();
    ShowEarnings();
    // The next level is built while this panel is on screen, not in the frame that shows it.
    if (LevelManager* levels = LevelManager::VInstance()) {
        levels->PrepareLevel(levels->levelNumber() + 1);
    }
    AudioManager::PlayCue("Victory");
    if (RoomCompleteMoment::RoomFinished()) {
        RoomCompleteMoment::Celebrate();
    }
    const auto [button, buttonRect, bannerRect] = FindMovers(*this);
    if (!button) {
        return;
    }
    // A closing cut short by a direct hide must not finish later, hide this showing and complete a
    // second level.
    engine::tween::KillTweensOf(*bannerRect);
    engine::tween::KillTweensOf(*buttonRect);
    button->interactable = true;
    buttonRect->SetLocalScale(engine::Vector3{1, 1, 1});
    bannerRect->SetAnchoredPosition(engine::Vector2{0, kBannerAway});
    buttonRect->SetAnchoredPosition(engine::Vector2{0, kButtonAway});
    UiTween::AnchoredYTo(*buttonRect, kButtonRest, 0.5f).SetEase(engine::Ease::OutBack);
    UiTween::AnchoredYTo(*bannerRect, kBannerRest, 0.5f).SetEase(engine::Ease::OutBack);
}

// The award group tells what the level really brought in; nothing earned, no award shown.
void VictoryPanel::ShowEarnings() {
    const GameManager* game = GameManager::VInstance();
    const std::int32_t earned = game ? game->earnedInLevel : 0;
    if (engine::RectTransform* award = Award_Rec()) {
        award->Object().SetActive(earned > 0);
    }
    if (engine::Text* number = CoinNumber_Tex()) {
        number->text = "+$" + std::to_string(earned);
    }
}

void VictoryPanel::OnContinueButtonBtnClick() {
    const auto [button, buttonRect, bannerRect] = FindMovers(*this);
    if (!button) {
        return;
    }
    button->interactable = false;
    AudioManager::PlayCue("Button");
    if (ShakeButton* shake = button->GetComponent<ShakeButton>()) {
        shake->_StopShakeTween();
    }
    if (RoomCompleteMoment::RoomFinished()) {
        RoomCompleteMoment::CloseOnFinishedRoom(kLeaveSeconds);
    }
    UiTween::AnchoredYTo(*bannerRect, kBannerAway, kLeaveSeconds)
        .SetEase(engine::Ease::InBack)
        .OnComplete([self = engine::Ref<VictoryPanel>(this)] {
            if (self) {
                self->HidePanel();
            }
        });
    engine::tween::ScaleTo(*buttonRect, 0.0f, 0.2f);
}

void VictoryPanel::Hide() {
    VictoryPanelProperty::Hide();
    const bool roomFinished = RoomCompleteMoment::RoomFinished();
    if (LevelManager* levels = LevelManager::VInstance()) {
        levels->LevelCompleted().ShowLevel(-1);
    }
    if (roomFinished) {
        RoomCompleteMoment::OpenOnNextRoom();
    }
}

}  // namespace VellFramework
