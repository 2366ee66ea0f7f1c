#include "src/ui/result/victory_panel.h"

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/tween/tween.h"
#include "src/feedback/audio_manager.h"
#include "src/level/level_manager.h"
#include "src/panel_manager/panel_faces.h"
#include "src/panel_manager/ui_manager.h"
#include "src/ui/coins/coin_panel.h"
#include "src/ui/result/level_iris.h"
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
constexpr float kShrinkSeconds = 0.2f;
// Once the panel has left, the iris closes on the room over this long.
constexpr float kIrisCloseSeconds = 0.5f;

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
    // All or nothing: callers test only the button and may then use both rectangles.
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
    // The banner rests where the level's heads-up display sits: the display steps aside until the next
    // level brings it back.
    if (UIManager* ui = UIManager::VInstance()) {
        ui->HidePanel<GameHud>();
        ui->HidePanel<CoinPanel>();
    }
    // The next level is built while this panel is on screen, not in the frame that shows it.
    if (LevelManager* levels = LevelManager::VInstance()) {
        levels->PrepareLevel(levels->NextLevelNumber());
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
    BringBackdrop();
    bannerRect->SetAnchoredPosition(engine::Vector2{0, kBannerAway});
    buttonRect->SetAnchoredPosition(engine::Vector2{0, kButtonAway});
    UiTween::AnchoredYTo(*buttonRect, kButtonRest, 0.5f).SetEase(engine::Ease::OutBack);
    UiTween::AnchoredYTo(*bannerRect, kBannerRest, 0.5f).SetEase(engine::Ease::OutBack);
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
    // The whole panel leaves, so that the iris closes on the room alone.
    UiTween::AnchoredYTo(*bannerRect, kBannerAway, kLeaveSeconds)
        .SetEase(engine::Ease::InBack)
        .OnComplete([self = engine::Ref<VictoryPanel>(this)] {
            if (self) {
                self->CloseOnRoom();
            }
        });
    engine::tween::ScaleTo(*buttonRect, 0.0f, kShrinkSeconds);
    if (engine::RectTransform* award = Award_Rec()) {
        engine::tween::ScaleTo(*award, 0.0f, kShrinkSeconds);
    }
    if (engine::Image* backdrop = PanelBG_Ima()) {
        UiTween::FadeTo(*backdrop, 0.0f, kLeaveSeconds);
    }
}

void VictoryPanel::CloseOnRoom() {
    if (!isShowing()) {
        return;  // hidden another way while leaving: the next level is on show and open already
    }
    const bool closing = LevelIris::Close(kIrisCloseSeconds, [self = engine::Ref<VictoryPanel>(this)] {
        if (self && self->isShowing()) {
            self->HidePanel();
        }
    });
    if (!closing) {
        HidePanel();
    }
}

// What the last leaving took away: the award's size and the backdrop's dim (kept from the template).
void VictoryPanel::BringBackdrop() {
    if (engine::RectTransform* award = Award_Rec()) {
        engine::tween::KillTweensOf(*award);
        award->SetLocalScale(engine::Vector3{1, 1, 1});
    }
    if (engine::Image* backdrop = PanelBG_Ima()) {
        engine::tween::KillTweensOf(*backdrop);
        if (!_backdropAlpha) {
            _backdropAlpha = backdrop->color.a;
        }
        backdrop->color.a = *_backdropAlpha;
    }
}

void VictoryPanel::Hide() {
    VictoryPanelProperty::Hide();
    if (LevelManager* levels = LevelManager::VInstance()) {
        levels->LevelCompleted().ShowLevel(-1);
    }
    if (UIManager* ui = UIManager::VInstance()) {
        ui->ShowPanel<CoinPanel>();
    }
    RoomCompleteMoment::EndCelebration();
    LevelIris::Open();
}

}  // namespace VellFramework
