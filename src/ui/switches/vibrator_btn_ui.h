#pragma once

#include <memory>

#include "engine/assets/sprite.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/listener_list.h"

// The vibration switch: a button that flips the vibration state and shows it from its first frame on,
// following every change from any source. Devices without a vibration motor (tablets, music players)
// never show it. The two forms below differ only in how they show the state.
class VibratorSwitchBase : public engine::Behaviour {
public:
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Image> btnImg;
    // The pictures of the two states; only the sprite form shows them.
    std::shared_ptr<engine::Sprite> vibratorOnSprite;
    std::shared_ptr<engine::Sprite> vibratorOffSprite;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    virtual void UpdateInfo(bool isVibratorEnable) = 0;

private:
    void OnClick();

    // True from creation until the first frame of a switch that is shown.
    bool _isFirstLoad = false;
    bool _bound = false;
    engine::ListenerList::Id _clickListener = 0;
};

// The switch whose first child, the off marker, is shown exactly while vibration is off.
class VibratorBtnUI final : public VibratorSwitchBase {
protected:
    void UpdateInfo(bool isVibratorEnable) override;
};

// The switch that shows the state with the button's own picture: `vibratorOnSprite` while vibration is
// on, `vibratorOffSprite` while it is off.
class VibratorSpriteBtnUI final : public VibratorSwitchBase {
protected:
    void UpdateInfo(bool isVibratorEnable) override;
};
