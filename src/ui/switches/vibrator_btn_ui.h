#pragma once

#include <memory>

#include "engine/assets/sprite.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/listener_list.h"

// The vibration switch: a button whose first child, the off marker, follows every change of the
// vibration state from its first frame on. Devices without a vibration motor (tablets, music players)
// never show it.
class VibratorBtnUI final : public engine::Behaviour {
public:
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Image> btnImg;
    // Carried by the template; this switch shows its state with the off marker instead.
    std::shared_ptr<engine::Sprite> vibratorOnSprite;
    std::shared_ptr<engine::Sprite> vibratorOffSprite;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnClick();
    void UpdateInfo(bool isVibratorEnable);

    // True from creation until the first frame of a switch that is shown.
    bool _isFirstLoad = false;
    bool _bound = false;
    engine::ListenerList::Id _clickListener = 0;
};
