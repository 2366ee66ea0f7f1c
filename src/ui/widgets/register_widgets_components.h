#pragma once

// Makes the interface motion widgets known to templates; called before content loads.
void RegisterWidgetsComponents();
