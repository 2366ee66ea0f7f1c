#pragma once

// Makes the victory and fail panels known to templates; called before content loads.
void RegisterResultComponents();
