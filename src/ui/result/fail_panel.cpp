/*
 * Runs a lost level's panel from its entrance to the restart. Show resets the widgets and tweens
 * them in; a click tweens them out, and the end of that motion hides the panel. Hide then asks the
 * level manager for a level, so the restart also happens when something else hides the panel.
 */
#include "src/ui/result/fail_panel.h"

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/tween/tween.h"
#include "src/feedback/audio_manager.h"
#include "src/level/level_manager.h"
#include "src/ui/widgets/ui_tween.h"

namespace VellFramework {
namespace {

// Opacity of the darkened background once it has faded in.
constexpr float kShade = 0.6f;

}  // namespace

void FailPanel::ButtonRegister() {
    ListenToClicks(RestartButton_Btn(), &FailPanel::OnRestartButtonBtnClick);
}

void FailPanel::Show() {
    FailPanelProperty::Show();
    engine::Image* shade = PanelBG_Ima();
    engine::Image* banner = FailBanner_Ima();
    engine::Button* button = RestartButton_Btn();
    // Without all three widgets the panel shows with no entrance motion.
    if (!shade || !banner || !button) {
        return;
    }
    // A closing still under way must not finish later and hide this showing.
    engine::tween::KillTweensOf(*shade);
    engine::tween::KillTweensOf(banner->GetTransform());
    engine::tween::KillTweensOf(button->GetTransform());
    // The panel object is reused, so each showing starts from a clear shade and widgets at scale
    // 0, whatever the last closing left behind.
    shade->color = engine::Color{0, 0, 0, 0};
    UiTween::FadeTo(*shade, kShade, 0.3f);
    banner->GetTransform().SetLocalScale(engine::Vector3{0, 0, 0});
    button->GetTransform().SetLocalScale(engine::Vector3{0, 0, 0});
    engine::tween::ScaleTo(button->GetTransform(), 1.0f, 0.2f);
    engine::tween::ScaleTo(banner->GetTransform(), 1.0f, 0.2f);
}

void FailPanel::OnRestartButtonBtnClick() {
    AudioManager::PlayCue("Button");
    engine::Image* shade = PanelBG_Ima();
    engine::Image* banner = FailBanner_Ima();
    engine::Button* button = RestartButton_Btn();
    if (!shade || !banner || !button) {
        return;
    }
    UiTween::FadeTo(*shade, 0.0f, 0.2f);
    engine::tween::ScaleTo(banner->GetTransform(), 0.0f, 0.2f);
    // All three closing tweens last 0.2 seconds, so hiding at the end of this one cuts none of
    // them short. The Ref guards against the panel being destroyed meanwhile.
    engine::tween::ScaleTo(button->GetTransform(), 0.0f, 0.2f)
        .OnComplete([self = engine::Ref<FailPanel>(this)] {
            if (self) {
                self->HidePanel();
            }
        });
}

void FailPanel::Hide() {
    FailPanelProperty::Hide();
    if (LevelManager* levels = LevelManager::VInstance()) {
        // No level is marked completed here, so -1 brings back the same one; VictoryPanel makes
        // the same call after LevelCompleted and gets the next.
        levels->ShowLevel(-1);
    }
}

}  // namespace VellFramework
