#pragma once

#include <optional>

#include "src/ui/result/victory_panel_property.h"

namespace VellFramework {

// Shown when a level is won, in place of the heads-up display and the money counter (shown again with
// the next level): the banner drops in from above and the continue button rises from below; the award
// group shows what its template holds, and the panel neither counts nor pays anything.
// Continuing sends the whole panel out (banner, button, award and the dim behind them), then an iris
// closes on the room; hiding the panel, by any route, completes the level, shows the next one and opens
// the iris on it.
class VictoryPanel : public VictoryPanelProperty {
public:
    // The continue button's click: closes the panel once; the button ignores clicks until the next
    // showing.
    void OnContinueButtonBtnClick();

protected:
    void Show() override;
    void Hide() override;
    void ButtonRegister() override;

private:
    void CloseOnRoom();
    void BringBackdrop();

    std::optional<float> _backdropAlpha;  // the template's, read at the first showing
};

}  // namespace VellFramework
