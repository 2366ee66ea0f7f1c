#pragma once

#include "engine/math/vector3.h"
#include "engine/scene/ref.h"

namespace engine {

class Collider;

// Where a ray or a box sweep met a collider.
struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point;   // on the collider's surface
    Vector3 normal;  // the surface normal there, facing back along the cast
    float distance = 0;
};

}  // namespace engine
