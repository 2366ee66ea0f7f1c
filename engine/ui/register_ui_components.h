#pragma once

namespace engine {

// Registers the interface components with the global registry and lets templates make UI rectangles.
void RegisterUiComponents();

}  // namespace engine
