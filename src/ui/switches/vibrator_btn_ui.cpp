#include "src/ui/switches/vibrator_btn_ui.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "src/feedback/vibrator_manager.h"

void VibratorBtnUI::Awake() {
    btn = Object().GetComponent<engine::Button>();
    btnImg = Object().GetComponent<engine::Image>();
    if (VibratorManager::IsiPadOriPod()) {
        Object().SetActive(false);
        return;
    }
    if (btn) {
        _clickListener = btn->onClick.AddListener([this] { OnClick(); });
    }
    _isFirstLoad = true;
}

void VibratorBtnUI::Start() {
    if (_isFirstLoad) {
        _isFirstLoad = false;
        _bound = true;
        VibratorManager::BindEvent({this, &VibratorBtnUI::UpdateInfo});
    }
}

void VibratorBtnUI::OnDestroy() {
    // The switch's notifications outlive any one switch.
    if (_bound) {
        VibratorManager::UnbindEvent({this, &VibratorBtnUI::UpdateInfo});
    }
    if (btn) {
        btn->onClick.RemoveListener(_clickListener);
    }
}

void VibratorBtnUI::OnClick() {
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
