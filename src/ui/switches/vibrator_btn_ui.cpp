/*
 * Flips the vibration state on a click and redraws from notifications. OnClick never calls
 * UpdateInfo itself: Start binds it to VibratorManager, which reports the state to it.
 */
#include "src/ui/switches/vibrator_btn_ui.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "src/feedback/vibrator_manager.h"

void VibratorSwitchBase::Awake() {
    btn = Object().GetComponent<engine::Button>();
    btnImg = Object().GetComponent<engine::Image>();
    // Leaving here skips both the click listener and _isFirstLoad, so Start would bind nothing
    // either.
    if (VibratorManager::IsiPadOriPod()) {
        Object().SetActive(false);
        return;
    }
    if (btn) {
        _clickListener = btn->onClick.AddListener([this] { OnClick(); });
    }
    _isFirstLoad = true;
}

void VibratorSwitchBase::Start() {
    if (_isFirstLoad) {
        _isFirstLoad = false;
        _bound = true;
        VibratorManager::BindEvent({this, &VibratorSwitchBase::UpdateInfo});
    }
}

void VibratorSwitchBase::OnDestroy() {
    // The switch's notifications outlive any one switch.
    if (_bound) {
        // Must name the same object and method as the binding in Start.
        VibratorManager::UnbindEvent({this, &VibratorSwitchBase::UpdateInfo});
    }
    if (btn) {
        btn->onClick.RemoveListener(_clickListener);
    }
}

void VibratorSwitchBase::OnClick() {
    // Comes before Trigger, so the pulse obeys the new state.
    VibratorManager::Switch();
    // Played only when the click turned vibration on.
    VibratorManager::Trigger(engine::HapticLevel::Selection);
}

void VibratorBtnUI::UpdateInfo(bool isVibratorEnable) {
    engine::Transform& self = GetTransform();
    if (self.ChildCount() > 0) {
        self.GetChild(0)->Object().SetActive(!isVibratorEnable);
    }
}

void VibratorSpriteBtnUI::UpdateInfo(bool isVibratorEnable) {
    // The object may carry no image, in which case there is no picture to change.
    if (!btnImg) {
        return;
    }
    btnImg->sprite = nullptr;
    btnImg->sprite = isVibratorEnable ? vibratorOnSprite : vibratorOffSprite;
    btnImg->SetVerticesDirty();
}
