#pragma once

// Registers every component type of the engine and the game, so that the scene, the levels and the
// panels can be built from their templates. Call before loading content; calling again is harmless.
void RegisterGameComponents();
