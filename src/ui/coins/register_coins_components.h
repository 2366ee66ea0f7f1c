#pragma once

// Makes the money counter, the coin-flight layer and its coins known to templates; called before
// content loads.
void RegisterCoinsComponents();
