#pragma once

#include "engine/scene/ref.h"
#include "engine/ui/image.h"
#include "src/panel_manager/v_base_panel.h"

namespace VellFramework {

// The widgets of the confetti layer's template.
class ConfettiPanelProperty : public VBasePanel {
public:
    engine::Image* WhiteBG_Image() { return FindWidget(_whiteBG_Image, "WhiteBG"); }

private:
    engine::Ref<engine::Image> _whiteBG_Image;
};

}  // namespace VellFramework
