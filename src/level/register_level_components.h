#pragma once

// Makes the level flow's component types known to templates; called before content loads.
void RegisterLevelComponents();
