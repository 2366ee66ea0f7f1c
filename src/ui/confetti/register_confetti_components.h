#pragma once

// Makes the confetti panel known to templates; called before content loads.
void RegisterConfettiComponents();
