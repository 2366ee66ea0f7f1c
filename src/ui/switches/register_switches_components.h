#pragma once

// Registers the sound and vibration switches for templates.
void RegisterSwitchesComponents();
