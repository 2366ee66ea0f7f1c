#pragma once

namespace engine {

// Makes the colliders and the rigid body known to templates, with their fields.
void RegisterPhysicsComponents();

}  // namespace engine
