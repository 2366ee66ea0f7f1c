#pragma once

// Registers the heads-up display panel for templates, under its class name "GamePanel".
void RegisterHudComponents();
