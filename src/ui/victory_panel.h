#pragma once

#include "src/ui/v_base_panel.h"

namespace VellFramework {

// Shown when a level is won.
class VictoryPanel : public VBasePanel {};

}  // namespace VellFramework
