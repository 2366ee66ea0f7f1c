/*
 * Gives the fail panel typed access to its child widgets, each looked up by path and kept in a
 * reference.
 */
#pragma once

#include "engine/scene/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/panel_manager/v_base_panel.h"

namespace VellFramework {

// The widgets of the fail panel's template.
class FailPanelProperty : public VBasePanel {
public:
    engine::Image* PanelBG_Ima() { return FindWidget(_panelBG_Ima, "PanelBG"); }
    engine::Button* RestartButton_Btn() { return FindWidget(_restartButton_Btn, "RestartButton"); }
    // Both labels are children of the widget they caption, so they move and scale with it.
    engine::Text* RestartText_Tex() { return FindWidget(_restartText_Tex, "RestartButton/RestartText"); }
    engine::Image* FailBanner_Ima() { return FindWidget(_failBanner_Ima, "FailBanner"); }
    engine::Text* FailText_Tex() { return FindWidget(_failText_Tex, "FailBanner/FailText"); }

private:
    // Caches for the accessors; each one's type must match the widget its accessor returns.
    engine::Ref<engine::Image> _panelBG_Ima;
    engine::Ref<engine::Button> _restartButton_Btn;
    engine::Ref<engine::Text> _restartText_Tex;
    engine::Ref<engine::Image> _failBanner_Ima;
    engine::Ref<engine::Text> _failText_Tex;
};

}  // namespace VellFramework
