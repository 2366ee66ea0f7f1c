/*
 * Fills the global ComponentRegistry with the three collider types and the rigid body, tying a
 * text name to each C++ type and a field name to each listed member pointer.
 */
#include "engine/physics/physics_components.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/templates/component_registry.h"

namespace engine {

void RegisterPhysicsComponents() {
    ComponentRegistry& registry = ComponentRegistry::Global();
    // Members that come from Collider are named again in each of the three collider registrations,
    // ahead of what the type adds itself. The strings are separate from the C++ names, so renaming
    // a member leaves its text name as it was.
    registry.Register<BoxCollider>("BoxCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("layer", &Collider::layer)
        .Field("size", &BoxCollider::size);
    registry.Register<SphereCollider>("SphereCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("layer", &Collider::layer)
        .Field("radius", &SphereCollider::radius);
    registry.Register<CapsuleCollider>("CapsuleCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("layer", &Collider::layer)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    registry.Register<Rigidbody>("Rigidbody")
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("velocity", &Rigidbody::velocity);
}

}  // namespace engine
