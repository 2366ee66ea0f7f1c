#pragma once

#include "src/ui/v_base_panel.h"

namespace VellFramework {

// The heads-up display of a level.
class GamePanel : public VBasePanel {
public:
    // Refreshes the room's progress bar and percentage.
    void ShowARateOfProgress() {}
    // Shows the room's preview picture.
    void ShowRoomPreview() {}
};

}  // namespace VellFramework
