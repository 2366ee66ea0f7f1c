#pragma once

// Makes the runner's component types known to templates; called before content loads.
void RegisterGameplayComponents();
