/*
 * Gives typed access to the three helper children of the coin-flight layer. CoinTweenPanel::Awake
 * looks up the same children by name on its own, so renaming one in the template means changing
 * the string in both places.
 */
#pragma once

#include "engine/scene/ref.h"
#include "engine/ui/rect_transform.h"
#include "src/panel_manager/v_base_panel.h"

namespace VellFramework {

// The widgets of the coin-flight layer's template.
class CoinTweenPanelProperty : public VBasePanel {
public:
    engine::RectTransform* Coins_RectTransform() { return FindWidget(_coins_RectTransform, "Coins"); }
    engine::RectTransform* BezierControlPoint_RectTransform() {
        return FindWidget(_bezierControlPoint_RectTransform, "BezierControlPoint");
    }
    engine::RectTransform* TempRect_RectTransform() {
        return FindWidget(_tempRect_RectTransform, "TempRect");
    }

private:
    // One slot for each getter, typed like the widget it stands for.
    engine::Ref<engine::RectTransform> _coins_RectTransform;
    engine::Ref<engine::RectTransform> _bezierControlPoint_RectTransform;
    engine::Ref<engine::RectTransform> _tempRect_RectTransform;
};

}  // namespace VellFramework
