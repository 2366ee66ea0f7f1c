#pragma once

namespace engine {

// Registers the animator for templates.
void RegisterAnimComponents();

}  // namespace engine
