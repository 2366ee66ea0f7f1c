#pragma once

#include <memory>

#include "engine/assets/sprite.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/listener_list.h"

// The sound switch: a button whose first child, the off marker, is shown exactly while sound is off.
class AudioBtnUI final : public engine::Behaviour {
public:
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Image> btnImg;
    // Carried by the template; this switch shows its state with the off marker instead.
    std::shared_ptr<engine::Sprite> audioOnSprite;
    std::shared_ptr<engine::Sprite> audioOffSprite;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick();
    // Reads the switch again: a change made elsewhere shows only from here on.
    void ChangeButton();

    engine::ListenerList::Id _clickListener = 0;
};
