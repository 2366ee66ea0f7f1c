/*
 * Gives typed access to the counter's coin and diamond widgets. Each getter hands FindWidget a
 * reference slot of its own and the widget's path in the panel's template, so the path strings
 * here and the child names there must change together.
 */
#pragma once

#include "engine/scene/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/panel_manager/v_base_panel.h"

namespace VellFramework {

// The widgets of the money counter's template.
class CoinPanelProperty : public VBasePanel {
public:
    engine::Image* CoinNumberBg_Image() { return FindWidget(_coinNumberBg_Image, "CoinNumberBg"); }
    // The path has two steps because the icon sits under the number's background; moving it in the
    // template means changing this string too.
    engine::Image* CoinIcon_Image() { return FindWidget(_coinIcon_Image, "CoinNumberBg/CoinIcon"); }
    engine::Text* CoinNumber_Text() { return FindWidget(_coinNumber_Text, "CoinNumberBg/CoinNumber"); }
    engine::Image* DiamondNumberBg_Image() { return FindWidget(_diamondNumberBg_Image, "DiamondNumberBg"); }
    engine::Image* DiamondIcon_Image() {
        return FindWidget(_diamondIcon_Image, "DiamondNumberBg/DiamondIcon");
    }
    engine::Text* DiamondNumber_Text() {
        return FindWidget(_diamondNumber_Text, "DiamondNumberBg/DiamondNumber");
    }

private:
    engine::Ref<engine::Image> _coinNumberBg_Image;
    engine::Ref<engine::Image> _coinIcon_Image;
    engine::Ref<engine::Text> _coinNumber_Text;
    engine::Ref<engine::Image> _diamondNumberBg_Image;
    engine::Ref<engine::Image> _diamondIcon_Image;
    engine::Ref<engine::Text> _diamondNumber_Text;
};

}  // namespace VellFramework
