#pragma once

// Makes the hole mask and its image types known to templates; called before content loads.
void RegisterHoleMaskComponents();
