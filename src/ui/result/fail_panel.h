#pragma once

#include "src/ui/result/fail_panel_property.h"

namespace VellFramework {

// Shown when a level is lost: the screen darkens and a banner and a restart button pop up. Restarting
// pops them away; hiding the panel, by any route, shows the same level again.
class FailPanel : public FailPanelProperty {
protected:
    void Show() override;
    void Hide() override;
    void ButtonRegister() override;

private:
    // The button stays live while the panel closes: each click's closing hides the panel once more.
    void OnRestartButtonBtnClick();
};

}  // namespace VellFramework
