#pragma once

#include "engine/math/vector3.h"
#include "engine/scene/ref.h"

namespace engine {

class Collider;
class Rigidbody;

// A solid contact that began, as one of the two sides sees it.
struct Collision {
    Ref<Collider> collider;    // the other side's collider
    Ref<Rigidbody> rigidbody;  // the other side's rigid body; empty when it has none
    Vector3 point;             // where the shapes meet, in world space
    Vector3 normal;            // unit, from the other side towards this one
    Vector3 relativeVelocity;  // the other side's velocity minus this side's, at the moment of contact
};

}  // namespace engine
