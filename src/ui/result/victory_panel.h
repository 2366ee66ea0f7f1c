#pragma once

#include "src/ui/result/victory_panel_property.h"

namespace VellFramework {

// Shown when a level is won: the banner drops in from above and the continue button rises from below;
// the award group shows what its template holds, and the panel neither counts nor pays anything.
// Continuing sends both out again; hiding the panel, by any route, completes the level and shows the
// next one.
class VictoryPanel : public VictoryPanelProperty {
public:
    // The continue button's click: closes the panel once; the button ignores clicks until the next
    // showing.
    void OnContinueButtonBtnClick();

protected:
    void Show() override;
    void Hide() override;
    void ButtonRegister() override;
};

}  // namespace VellFramework
