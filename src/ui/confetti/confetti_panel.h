#pragma once

#include "src/ui/confetti/confetti_panel_property.h"

namespace VellFramework {

// A celebration layer whose whole effect lives in its template and plays while the panel is shown.
class ConfettiPanel : public ConfettiPanelProperty {};

}  // namespace VellFramework
