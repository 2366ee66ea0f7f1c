#pragma once

namespace engine {

// Registers the animator and the pose rig for templates.
void RegisterAnimComponents();

}  // namespace engine
