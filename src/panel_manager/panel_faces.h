#pragma once

#include <string_view>

#include "src/panel_manager/v_base_panel.h"

namespace VellFramework {

// The panels that the level flow and the track ask for, as those lower layers see them. The panels
// themselves (src/ui) read the level and the character, so they sit above that code; a face
// carries the panel's class name, so `ShowPanel<GameHud>` and `ShowPanel<GamePanel>` reach the same
// panel.

// The heads-up display of a level.
class GameHud : public VBasePanel {
public:
    static constexpr std::string_view kPanelName = "GamePanel";

    // Refreshes the room's progress bar and percentage.
    virtual void ShowARateOfProgress() = 0;
    // Flies in the current room's preview picture.
    virtual void ShowRoomPreview() = 0;
};

// Shown when a level is won.
class VictoryScreen : public VBasePanel {
public:
    static constexpr std::string_view kPanelName = "VictoryPanel";
};

}  // namespace VellFramework
